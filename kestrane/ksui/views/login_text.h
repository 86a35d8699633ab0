// What the login screen keeps of what the player typed. Account name and password lose the characters
// that could not travel as one word of a command line or a chat line; the tag is free text but stays on
// one line. Cleaning comes before the empty test, so a name made only of refused characters is refused.
#pragma once

#include <string>
#include <string_view>

// The 32 characters an account name or a password may not hold.
extern const char kLoginForbidden[];
constexpr int kLoginLimit = 16;
constexpr int kTagLimit = 180;

// Without the forbidden and the control characters, cut to 16 characters.
std::string CleanLoginText(std::string_view text);
// Line breaks and tabs become blanks, other control characters go; cut to 180 characters.
std::string CleanTagText(std::string_view text);

struct SLoginInput {
    std::string login;
    std::string password;
    std::string tag;
};
// The cleaned input.
SLoginInput CleanLoginInput(const SLoginInput& typed);
// The message for input that cannot continue, or null.
const char* LoginRefusal(const SLoginInput& cleaned);
