/*
 * Checks a web address or a file path and passes it to the installed opener, or to xdg-open when
 * none is installed. The public calls test their input first, so neither kind of opener sees a
 * refused target. The opener is one process-wide object without a lock.
 */
#include "platform/net/desktop_open.h"

#include <filesystem>

#include "platform/core/process.h"

namespace plat {

namespace {

bool RunXdgOpen(const std::string& target, OpenKind) {
    // The first path that exists decides the result; if its launch fails, the others are not
    // tried.
    for (const char* path : {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open", "/bin/xdg-open"})
        if (std::filesystem::exists(path))
            return LaunchProcess(path, {target}).started;
    return false;
}

DesktopOpener& Opener() {
    static DesktopOpener opener;
    return opener;
}

// The prefix must be lower case, since only the text is folded.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool Open(const std::string& target, OpenKind kind) {
    const DesktopOpener& opener = Opener();
    return opener ? opener(target, kind) : RunXdgOpen(target, kind);
}

} // namespace

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    DesktopOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

bool IsWebAddress(const std::string& url) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/')
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    return true;
}

bool OpenWebAddress(const std::string& url) {
    return IsWebAddress(url) && Open(url, OpenKind::WebAddress);
}

bool OpenLocalFile(const std::string& path) {
    std::error_code ec;
    // The error_code form makes an unreadable path answer false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && Open(path, OpenKind::LocalFile);
}

} // namespace plat
