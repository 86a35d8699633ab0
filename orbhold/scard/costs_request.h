// Where the spell-cost lines come from. The default source reads the cached table file; the transport layer
// installs one that downloads it first (bit 2 of the flags) through CCardManager::SetCostsRequestFactory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pombrel/pttext/server_data_lines.h"

class ICostsRequest {
public:
    virtual ~ICostsRequest() = default;
    // Opens the table for reading; bit 2 of the flags asks for a fresh download. False when nothing can
    // be opened.
    virtual bool Open(const std::string& login, const std::string& password, int flags) = 0;
    // The next data line (empty lines and lines beginning "**" skipped); false at the end or at a line
    // beginning "!" (whose text is then ErrorText()).
    virtual bool ReadDataLine(std::string& line) = 0;
    // The server's error text of a "!" line ("!" when the line holds no text); empty when none was met.
    virtual const std::string& ErrorText() const = 0;
    // What to name in log lines (a file path).
    virtual std::string Describe() const = 0;
};
using CostsRequestFactory = std::function<std::unique_ptr<ICostsRequest>()>;

// The cached cost table "<product>.nsc" in the cache folder (kind 4), or a given file. Bit 2 of the flags
// cannot be honoured here: it is logged and the cached file is read.
class CCachedCostsRequest : public ICostsRequest {
public:
    CCachedCostsRequest();                          // <product>.nsc in the cache folder
    explicit CCachedCostsRequest(std::string path); // that file
    ~CCachedCostsRequest() override;
    bool Open(const std::string& login, const std::string& password, int flags) override;
    bool ReadDataLine(std::string& line) override;
    const std::string& ErrorText() const override { return m_error; }
    std::string Describe() const override { return m_path; }

private:
    std::string m_path;
    CServerDataLines m_lines; // read whole under the path lock
    std::string m_error;
};
