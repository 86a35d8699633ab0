// A folder of the same path on every machine, for shots whose pictures show where their files lie (a file
// dialog's folder box, a page's folder field): a picture of the checkout's or the build's folder would differ
// between clones. Each shot test sees a root of its own at the one path (cmake/xvfb_run.sh -f); where it
// cannot, the runs on the machine share it, so a run holds the folder's lock for as long as its pictures show
// it, and finds it empty.
#pragma once

#include <string>

namespace shots {

// The root of the fixed folders (ORB_FIXED_SHOT_ROOT of cmake/Orbhold.cmake).
inline constexpr const char* kFixedShotRoot = ORB_FIXED_SHOT_ROOT;

class CFixedFolder {
public:
    // Takes the lock of root/name (waiting at most timeoutMs for another run to let it go), then empties and
    // makes the folder. Ok() tells whether it is ready; Error() says why not.
    explicit CFixedFolder(const std::string& name, int timeoutMs = 120000,
                          const std::string& root = kFixedShotRoot);
    ~CFixedFolder(); // lets the lock go; the folder stays for the pictures' readers
    CFixedFolder(const CFixedFolder&) = delete;
    CFixedFolder& operator=(const CFixedFolder&) = delete;

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // The folder's path, without a trailing '/'.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_error;
    int m_lock = -1;
};

} // namespace shots
