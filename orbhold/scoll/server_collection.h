// A player's server collection file ("<player>.dacl"): where its lines come from. The collection reads it
// with CCardCollection::LoadFromServer and logs it with CCardCollection::LogDacl.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pombrel/pttext/server_data_lines.h"

// Where the lines of a player's server collection file (".dacl") come from. The default request reads the
// cached file in the cache folder; the online layer installs one that can also download it.
class ICollRequest {
public:
    virtual ~ICollRequest() = default;
    // Opens the player's file; flag 2 asks for a download first. False when nothing can be opened.
    virtual bool Fetch(const std::string& player, const std::string& password, const std::string& key,
                       unsigned flags) = 0;
    // The next data line (empty lines and lines beginning "**" skipped). False at the end of the file and at
    // a line beginning "!", whose trimmed rest becomes ErrorText().
    virtual bool ReadDataLine(std::string& line) = 0;
    // The next raw line, unfiltered; false at the end.
    virtual bool ReadLine(std::string& line) = 0;
    // True when the reading stopped at a line beginning "!".
    virtual bool StoppedAtError() const = 0;
    virtual const std::string& ErrorText() const = 0;
    virtual const std::string& GetPath() const = 0;
};

// The cached "<player>.dacl" of the cache folder (kind 4), or a given folder. It is accepted only in its
// full envelope: a first line beginning "**" and a last line beginning "**" (CR LF or LF line ends); a
// first line beginning "!" is a server error. A download (flag 2) needs the online layer: here it fails.
class CCachedCollRequest : public ICollRequest {
public:
    CCachedCollRequest();                            // the cache folder
    explicit CCachedCollRequest(std::string folder); // that folder
    bool Fetch(const std::string& player, const std::string& password, const std::string& key,
               unsigned flags) override;
    bool ReadDataLine(std::string& line) override;
    bool ReadLine(std::string& line) override;
    bool StoppedAtError() const override { return m_lines.StoppedAtError(); }
    const std::string& ErrorText() const override { return m_lines.ErrorText(); }
    const std::string& GetPath() const override { return m_path; }

private:
    bool Refuse_(const std::string& why);

    std::string m_folder;
    std::string m_path;
    CServerDataLines m_lines; // read whole under the path's lock
};

using CollRequestFactory = std::function<std::unique_ptr<ICollRequest>()>;
// Installs the request that LoadFromServer and LogDacl use; an empty factory restores the cached one.
void SetCollRequestFactory(CollRequestFactory factory);
