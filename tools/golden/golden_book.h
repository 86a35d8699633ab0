// Golden hashes of shots: the hash of a picture's pixels, the book of expected hashes kept beside a shot
// program's sources, and the check that compares a shot with its entry or, in update mode, records it.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shots {

// FNV-1a over the picture's size and the red, green and blue of every pixel outside the masked rectangles
// (in the picture's own pixels). Alpha is left out: a grab of an opaque window may carry any.
uint64_t PictureHash(const QImage& picture, const std::vector<QRect>& masked = {});

// "<name> <hash in hex>" lines, sorted by name; blank lines and lines starting with '#' are comments.
class CGoldenBook {
public:
    // False with the file and line named when a line is malformed; a missing file is an empty book.
    bool Load(const std::string& path, std::string* error);
    bool Save(const std::string& path, std::string* error) const;
    std::optional<uint64_t> Find(const std::string& name) const;
    void Set(const std::string& name, uint64_t hash) { m_hashes[name] = hash; }
    size_t Size() const { return m_hashes.size(); }

private:
    std::map<std::string, uint64_t> m_hashes;
};

// What a shot program does with its pictures: compare each with the book, or record it when the
// environment variable ORB_UPDATE_GOLDEN is "1" (the book is then written by Finish).
class CGoldenCheck {
public:
    // The entry a shot written to file is kept under: its name without folder and ".png".
    static std::string EntryFor(const std::string& file);

    // bookPath: the book in the source tree; a book that cannot be read makes every check fail.
    explicit CGoldenCheck(std::string bookPath, bool update = UpdateRequested());
    static bool UpdateRequested();

    // Whether Check would pass the picture: for a shot program that grabs again while a window settles.
    bool Matches(const std::string& name, const QImage& picture, const std::vector<QRect>& masked = {}) const;
    // Empty when the picture matches its entry (or was recorded); otherwise a message that names the
    // picture, the file it was written to, both hashes and how to accept the new picture.
    std::string Check(const std::string& name, const QImage& picture, const std::string& file,
                      const std::vector<QRect>& masked = {});
    // Writes the book in update mode; empty on success, else the reason.
    std::string Finish();

private:
    std::string m_bookPath;
    bool m_update;
    std::string m_loadError;
    CGoldenBook m_book;
};

} // namespace shots
