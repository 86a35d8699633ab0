// The player's collection as the game start loads it: with flag 2 the card site's answer is downloaded into
// the cache folder first (checked, and only then replacing the cached copy); the cached copy is then read.
// A refused or failed download fails the load: the game never starts on a copy the site did not confirm.
#pragma once

#include <memory>
#include <string>

#include "orbhold/scard/costs_request.h"
#include "orbhold/scoll/server_collection.h"

class CWebCollRequest : public ICollRequest {
public:
    CWebCollRequest();                            // the cache folder
    explicit CWebCollRequest(std::string folder); // that folder (tests, the probe)
    bool Fetch(const std::string& player, const std::string& password, const std::string& realm,
               unsigned flags) override;
    bool ReadDataLine(std::string& line) override { return m_cached.ReadDataLine(line); }
    bool ReadLine(std::string& line) override { return m_cached.ReadLine(line); }
    bool StoppedAtError() const override { return m_cached.StoppedAtError(); }
    const std::string& ErrorText() const override { return m_cached.ErrorText(); }
    const std::string& GetPath() const override { return m_cached.GetPath(); }

private:
    std::string m_folder; // empty: the cache folder
    CCachedCollRequest m_cached;
};

// The spell costs in the same way: with bit 2 the site's table replaces "<product>.nsc" in the cache folder
// once checked; a refused or failed download fails the load and leaves the cached table as it was.
class CWebCostsRequest : public ICostsRequest {
public:
    CWebCostsRequest();                            // the cache folder
    explicit CWebCostsRequest(std::string folder); // that folder (tests)
    bool Open(const std::string& login, const std::string& password, int flags) override;
    bool ReadDataLine(std::string& line) override { return m_cached->ReadDataLine(line); }
    const std::string& ErrorText() const override { return m_cached->ErrorText(); }
    std::string Describe() const override { return m_cached->Describe(); }

private:
    std::string m_folder; // empty: the cache folder
    std::unique_ptr<CCachedCostsRequest> m_cached;
};

// Makes the program's collection and spell-cost loads go through the card site.
void UseWebCollections();
