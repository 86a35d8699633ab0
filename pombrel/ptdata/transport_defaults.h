// Defaults of the transport settings that the client and our servers must share: the scrambler's alphabet
// and key texts, the confounder's allowed bytes, the parse-test marker, the operator nicks and the server
// addresses. The settings store may replace each (section "Transport" and "Servers"); both ends of a
// connection must then be given the same values. No dependencies, so that the servers can include it.
#pragma once

namespace PT::transport_defaults {

// The 89 characters of the scrambler (the blank and 33-126 without # $ % & : @), in our order.
inline constexpr char kAlphabet[] =
    " u=9z7gWwE+J51dXBVL-k68K|vx~a<{p?qPH]les3n\"DM`([)c.ObCmZSiRjF\\2_,N'Q!f0YUAG4/;ythI*r^}To>";

// Key texts, 96 alphabet characters each: the client's (NICK and PONG), the server's (PING), and the two
// spare keys the start-up may replace.
inline constexpr char kClientKey[] =
    "?q7\"Li'tf,\"X4XxMud^xL2\"`3(zZC2]d1]Xon[|cF;jG?AU/s`q|C=0-K+)[bM68G*DCIqE\\?\"jz}?7m+O\"nt'L,h`7{L?de";
inline constexpr char kServerKey[] =
    ";Zx~-_jAng^-c;b]a\"]i?A-[uvp3>U-E`?KkV|3V<\"P=V-Uxc8jRUE{o\\Y]Ga,)][l6x3;R{LCaff!p^L\"{~Uh6N0+K!f\\tR";
inline constexpr char kSpareKey1[] =
    "a(v5!^x9`A<U0RrHsYTbQkJyk;OW9hd,g=LkC0Ahh<xf\"m,(u_7F5+O![jjKps-I5k're)Hxn*EJ)72WZ1*b~6mNBVzm\\n~!";
inline constexpr char kSpareKey2[] =
    "QIFVA^=!3}fy;kKXOe'zzU?2[4rijBAag-r-59G1*>HTJ'2162-=1KqG}ldxHD-vfhW;d~..k*60p8^9Il-oWU(fKVRUm=2?";

// Bytes a confounded text may hold: every alphabet character except the blank.
inline constexpr const char* kAllowedBytes = kAlphabet + 1;

// The parse test: the marker character the server plants in its challenge, searched from this position.
// Deciphering a blank with the marker gives '_', as the test requires.
inline constexpr char kParseTestMarker[] = "x";
inline constexpr int kParseTestStart = 48;

// Nicks beginning with this prefix (up to the '*') belong to the server; the server reserves them.
inline constexpr char kOperatorNickPattern[] = "Warden*";
// The nick the server's referee speaks with in game channels; it matches the operator pattern.
inline constexpr char kLocalSenderNick[] = "Warden";

// Built-in server addresses (the local servers that scripts/servers starts) and the login before login.
inline constexpr char kConfigSite[] = "127.0.0.1:8480";
inline constexpr char kWebSite[] = "127.0.0.1:8480";
inline constexpr char kLobbyServer[] = "127.0.0.1:6667";
inline constexpr char kPlaceholderLogin[] = "guest";

} // namespace PT::transport_defaults
