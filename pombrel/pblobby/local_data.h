// What the lobby keeps about the local user between two visits: the persons (with the muted ones), the
// local chat with its colours, the challenge clock; and, while the lobby runs, the current place and the
// selected person. One text file per login, "<login>.nld", with a fallback to the older "muted.mute".
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include "pombrel/pblobby/local_chat.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/pbplace/place.h"
#include "pombrel/ptlog/lognoun.h"

namespace PT {

// The schema this program writes; a file of a newer schema is neither read nor overwritten.
constexpr int kNldSchema = 3;

class ILocalData {
public:
    virtual ~ILocalData() = default;
    virtual IPersonManager* ildPersonHost() = 0;
    virtual ILocalChat* ildChatHost() = 0;
    virtual void ildRedraw() = 0;
    // The path of a per-user file: the login and the suffix in the user's data folder.
    virtual std::string ildFileNamer(const std::string& login, const std::string& suffix) = 0;
    virtual void ildReadExtra(int schema, std::istream& in) = 0;
    virtual void ildWriteExtra(int schema, std::ostream& out) = 0;
};

// A login may name a file only when it holds no path separator and no "..".
bool IsSafeLogin(const std::string& login);

class CLocalData : public CLogNoun, public IPlaceAgent {
public:
    CLocalData(ILocalData* host, const std::string& login);
    ~CLocalData() override;
    CLocalData(const CLocalData&) = delete;
    CLocalData& operator=(const CLocalData&) = delete;

    bool Load();
    bool Save() { return SaveFile(kNldSchema); }
    bool LoadFile();
    bool LoadLegacy();
    bool SaveFile(int schema);
    // Empty for a login that may not name a file.
    std::string FilePath(const std::string& suffix) const;

    void SelectPerson(CPerson* person);
    bool IsLocal(const CPerson* person) const;
    CPerson* GetLocalPerson() const { return m_localPerson; }
    CPerson* GetSelectedPerson() const { return m_selectedPerson; }
    CPlace* GetCurrentPlace() const { return m_currentPlace; }
    std::string GetCurrentPlaceDescription() const;
    bool IsInCurrentPlace(const std::string& name) const;
    std::pair<SPlayerStats, SPlayerStats> GetStatsPair(const std::string& name) const;
    void SetChatFlag(uint32_t kind, bool on);
    bool GetChatFlag(uint32_t kind) const;
    void SetPersonFlag(int32_t bits, bool on);
    bool GetPersonFlag(int32_t bits) const;
    void EditChatColour() { m_localChat->ECC(); }
    const std::string& GetTalkTarget() const { return m_localChat->GetTalkTarget(); }
    void SendText(const std::string& text) { m_localChat->Send(text); }
    void EnterPlace(CPlace* place);
    void LeavePlace();
    CPlace* ResetPlace();
    void OnArrived();

    CPersonManager& GetPersonManager() { return *m_personManager; }
    CLocalChat& GetLocalChat() { return *m_localChat; }

    // IPlaceAgent
    CPlace* ipaCurrentPlace() override { return m_currentPlace; }

private:
    ILocalData* m_host;
    std::unique_ptr<CPersonManager> m_personManager;
    CLocalChat* m_localChat;
    std::unique_ptr<CPlaceAgent> m_placeAgent;
    CPerson* m_localPerson = nullptr;
    CPerson* m_selectedPerson = nullptr;
    CPlace* m_currentPlace = nullptr;
    // Set when the file on disk has a schema this program does not know: it is then left alone.
    bool m_keepFile = false;
};

} // namespace PT
