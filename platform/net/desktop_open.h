// Handing an address to the user's browser, or a local page to the desktop: the shell's "open" verb.
// Only http and https addresses are ever opened, and only files that exist. Tests install their own opener
// to capture what would have been opened.
#pragma once

#include <functional>
#include <string>

namespace plat {

enum class OpenKind { WebAddress, LocalFile };
using DesktopOpener = std::function<bool(const std::string& target, OpenKind kind)>;

// Installs an opener; an empty one restores the desktop's (xdg-open). Answers the previous one.
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// "http://" or "https://" (any case) followed by a host; no blanks or control characters.
bool IsWebAddress(const std::string& url);
// False, with nothing run, for anything but a web address.
bool OpenWebAddress(const std::string& url);
// False, with nothing run, unless the path names an existing file.
bool OpenLocalFile(const std::string& path);

} // namespace plat
