// Test helper for LaunchProcess. argv[1] is an output file, argv[2] a mode:
//   record  write argc, every argv element, the bytes read from standard input and the open descriptors
//           above 2 (hex-encoded, one item a line) to <out>.tmp, then rename it to <out>
//   exit    exit at once without reading anything
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string OpenDescriptors() {
    std::string out;
    DIR* d = opendir("/proc/self/fd");
    if (!d)
        return "?";
    int self = dirfd(d);
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        int fd = std::atoi(e->d_name);
        if (fd > 2 && fd != self)
            out += std::to_string(fd) + " ";
    }
    closedir(d);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    if (std::strcmp(argv[2], "exit") == 0)
        return 0;
    std::string input;
    char buf[4096];
    ssize_t n;
    while ((n = read(0, buf, sizeof buf)) > 0)
        input.append(buf, static_cast<size_t>(n));
    std::string report = "argc " + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        report += "arg " + Hex(argv[i]) + "\n";
    report += "stdin " + Hex(input) + "\n";
    report += "fds " + OpenDescriptors() + "\n";
    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return 3;
    std::fwrite(report.data(), 1, report.size(), f);
    std::fclose(f);
    return std::rename(tmp.c_str(), argv[1]) == 0 ? 0 : 4;
}
