// Developer switches (settings section "Config") and the game-option manager. Both players of a game must
// play by the same rules, so a switch that changes rules is a game option: the game asks the current
// option manager, which in a game against another client is the challenge's record (both players'
// options) and otherwise the local manager below (the options this program collected at start).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The section of the developer switches.
const std::string& GetConfigSection();

// Trusted developer machines: the host name contains one of the domains of the setting "TrustedDomains"
// (section "Config", entries separated by ';').
bool IsTrustedMachine();
// The same for a given host name and domain list (tests).
bool IsTrustedHost(const std::string& hostName, const std::vector<std::string>& domains);
std::vector<std::string> GetTrustedDomains();

// A DWORD switch of "Config": (set, trusted). Value 0: (false, false); nonzero on a trusted machine:
// (true, true); nonzero elsewhere: (true, false). The caller asks the account test for the mixed case.
std::pair<bool, bool> ReadConfigSwitch(const std::string& name);
// A text switch of "Config", read only in a branch installation: (present, text).
std::pair<bool, std::string> ReadConfigText(const std::string& name);
// bits when the text switch is present and contains part (case-sensitive), else 0.
uint32_t ConfigTextContains(const std::string& name, const std::string& part, uint32_t bits);
// The name the game library's callers use.
inline uint32_t ReadPowerSetting(const std::string& name, const std::string& token, uint32_t bit) {
    return ConfigTextContains(name, token, bit);
}

// One switch: name, the text shown in reports, and the game-option bits it stands for.
struct SConfigSwitch {
    std::string name;
    std::string valueText;
    uint32_t bits = 0;
};

// With a text: the union of the bits of every token (ended by any delimiter character) that names a map
// entry. Without one: the bits of the entry with the empty name, or 0.
uint32_t ParseSwitchNames(const std::map<std::string, SConfigSwitch>& switches, const std::string& delimiters,
                          const std::string* text);

// Appends report lines: nothing when the owner's bits are 0 or the range is empty; else (for a nonempty
// name) "<name>'s powers:", then "  Config/<switch> = <value text>" for every switch that shares a bit.
void DescribePowers(std::vector<std::string>& lines, const std::pair<std::string, uint32_t>& owner,
                    const SConfigSwitch* first, const SConfigSwitch* last);

// The switches of the client that stand for game-option bits. A switch that changes rules or draws from the
// game's generator must hold for both players: in a game against another client only the options both
// agreed through the challenge count, never this machine's switches alone.
constexpr uint32_t kOptStaticCosts = 0x10000;
constexpr uint32_t kOptTerrainSeed = 0x20000;
constexpr uint32_t kOptNoStructures = 0x40000;
constexpr uint32_t kOptNoTerrain = 0x80000;

namespace PT {

class INinjaManager {
public:
    virtual ~INinjaManager() = default;
    virtual void SetOptions(uint32_t bits) = 0;
    // The option bits in which the two players differ, one mask per player.
    virtual std::pair<uint32_t, uint32_t> GetDifferences() const = 0;
    // Every bit of the mask is set.
    virtual bool HasOptions(uint32_t mask) const = 0;
};

} // namespace PT

// The local manager: the options this program collected (a local game has no second set).
class SLocalManager_ : public PT::INinjaManager {
public:
    void SetOptions(uint32_t bits) override { m_bits = bits; }
    std::pair<uint32_t, uint32_t> GetDifferences() const override { return {0, 0}; }
    bool HasOptions(uint32_t mask) const override { return (mask & m_bits) == mask; }
    uint32_t GetBits() const { return m_bits; }

private:
    uint32_t m_bits = 0;
};

// The current manager (the local one unless a game against another client installed its own).
PT::INinjaManager* GetNinjaManager();
// Null restores the local manager.
void SetNinjaManager(PT::INinjaManager* manager);
// The local manager itself.
SLocalManager_& GetLocalNinjaManager();
