/*
 * Ties the persons and the local chat to one login: it reads and writes their sections as one text
 * file and keeps selection, current place and chat modes in step. Loading tries the .nld file
 * first and the older mute file when that gives nothing. A change of selection ends whisper mode,
 * and leaving a place drops the selection too, so whispering does not carry over to someone else.
 * The manager owns the persons, so the local and selected pointers are borrowed from it.
 */
#include "pombrel/pblobby/local_data.h"

#include <fstream>
#include <sstream>

#include "platform/core/files.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {

// Log names outlive their objects.
const std::string& NounLocalData() {
    static const std::string name = "local data";
    return name;
}

} // namespace

bool IsSafeLogin(const std::string& login) {
    // The dots are refused anywhere in the text, so "a..b" fails as well as "..".
    return !login.empty() && login.find_first_of("/\\") == std::string::npos &&
           login.find("..") == std::string::npos;
}

CLocalData::CLocalData(ILocalData* host, const std::string& login)
    : CLogNoun(NounLocalData()), m_host(host),
      m_personManager(std::make_unique<CPersonManager>(host->ildPersonHost())),
      m_localChat(new CLocalChat(host->ildChatHost())), m_placeAgent(std::make_unique<CPlaceAgent>(this)) {
    // With an empty text there is nothing to parse that could fail, so the local person is never
    // null, as later methods assume.
    m_localPerson = m_personManager->FindOrCreate(login, std::string());
    ResetPlace();
}

CLocalData::~CLocalData() {
    // The place agent holds a pointer to this object and goes first. The chat is
    // reference-counted, hence the explicit Release; the persons go last, with the members.
    m_placeAgent.reset();
    m_localChat->Release();
}

std::string CLocalData::FilePath(const std::string& suffix) const {
    const std::string& login = m_localPerson->GetName();
    if (!IsSafeLogin(login)) {
        Log(kLogSystem) << "CLocalData: refused a file for the login \"" << login << "\"" << std::endl;
        return std::string();
    }
    return m_host->ildFileNamer(login, suffix);
}

bool CLocalData::Load() {
    // LoadFile also returns true for a file it leaves unread because of its schema, so the mute
    // file does not take its place.
    return LoadFile() || LoadLegacy();
}

bool CLocalData::LoadFile() {
    const std::string path = FilePath(".nld");
    if (path.empty())
        return false;
    std::ifstream in(path);
    if (!in)
        return false;
    if (in.peek() == '*') {
        std::string header;
        int schema = 0;
        // Reading "** NLD schema: 3" up to the colon leaves the number next. If none can be read,
        // schema is 0 and is refused like any other mismatch.
        std::getline(in, header, ':');
        if (!(in >> schema) || schema != kNldSchema) {
            Log(kLogFailure) << "CLocalData: " << path << " has schema " << schema << "; left as it is"
                             << std::endl;
            m_keepFile = true;
            return true;
        }
        // The sections must be read in the order SaveFile writes them, each reader leaving the
        // stream where the next begins.
        m_localChat->Load(2, in);
        m_personManager->Load(2, in);
        m_host->ildReadExtra(kNldSchema, in);
        return true;
    }
    m_localChat->Load(2, in);
    m_personManager->Load(2, in);
    return true;
}

bool CLocalData::LoadLegacy() {
    const std::string path = FilePath("/muted.mute");
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    m_localChat->Load(1, in);
    m_personManager->Load(1, in);
    return true;
}

bool CLocalData::SaveFile(int schema) {
    if (m_keepFile)
        return false;
    const std::string path = FilePath(".nld");
    if (path.empty())
        return false;
    std::ostringstream out;
    out << "** NLD schema: " << schema << '\n';
    if (schema == kNldSchema) {
        m_localChat->Save(2, out);
        m_personManager->Save(2, out);
        m_host->ildWriteExtra(kNldSchema, out);
    }
    int err = 0;
    // The text is complete before the file is touched, so a failure while building it cannot leave
    // half a file.
    if (!plat::AtomicWriteFile(path, out.str(), &err)) {
        Log(kLogFailure) << "CLocalData: cannot write " << path << " (" << err << ")" << std::endl;
        return false;
    }
    return true;
}

void CLocalData::SelectPerson(CPerson* person) {
    if (person == m_selectedPerson)
        return;
    m_selectedPerson = person;
    // False means that whisper mode was already off and SetMode changed nothing, so the redraw is
    // asked for here.
    if (!m_localChat->SetMode(kChatWhisper, false))
        m_host->ildRedraw();
}

bool CLocalData::IsLocal(const CPerson* person) const {
    // Null stands for the selected person. With nobody selected the answer is false.
    return (person ? person : m_selectedPerson) == m_localPerson;
}

std::string CLocalData::GetCurrentPlaceDescription() const {
    return m_currentPlace ? m_currentPlace->GetDescription() : std::string();
}

bool CLocalData::IsInCurrentPlace(const std::string& name) const {
    return m_currentPlace && m_currentPlace->HasMember(name);
}

std::pair<SPlayerStats, SPlayerStats> CLocalData::GetStatsPair(const std::string& name) const {
    return {m_localPerson->GetStats(), m_personManager->GetStatsOf(name)};
}

void CLocalData::SetChatFlag(uint32_t kind, bool on) {
    // Muting belongs to the selected person and not to the chat, so it is handled before the check
    // on chat modes.
    if (kind == kLocalMuted) {
        if (m_selectedPerson)
            m_selectedPerson->SetLocalFlags(kLocalMuted, on);
        return;
    }
    if (!PT_CHECK(kind == kChatWhisper || kind == kChatTalk || kind == kChatSquelch))
        return;
    m_localChat->SetMode(kind, on);
}

bool CLocalData::GetChatFlag(uint32_t kind) const {
    if (kind == kLocalMuted)
        return m_selectedPerson && m_selectedPerson->HasLocalFlags(kLocalMuted);
    if (!PT_CHECK(kind == kChatWhisper || kind == kChatTalk || kind == kChatSquelch))
        return false;
    return m_localChat->GetMode(kind);
}

void CLocalData::SetPersonFlag(int32_t bits, bool on) {
    if (m_selectedPerson)
        m_selectedPerson->SetStateBits(bits, on);
}

bool CLocalData::GetPersonFlag(int32_t bits) const {
    return m_selectedPerson && m_selectedPerson->HasStateBits(bits);
}

void CLocalData::EnterPlace(CPlace* place) {
    if (place == m_currentPlace)
        return;
    // The old place is parted from before the pointer moves and the new one joined after. A null
    // place just leaves.
    LeavePlace();
    m_currentPlace = place;
    if (place)
        place->Join();
}

void CLocalData::LeavePlace() {
    if (!m_currentPlace)
        return;
    // The pointer is cleared before Part runs, so a question about the current place during Part
    // finds none.
    CPlace* place = ResetPlace();
    place->Part();
}

// Forgets the place without parting from it and hands it back, leaving that step to the caller.
CPlace* CLocalData::ResetPlace() {
    m_localChat->ResetWhsp();
    SelectPerson(nullptr);
    return std::exchange(m_currentPlace, nullptr);
}

void CLocalData::OnArrived() {
    m_personManager->LogDump();
    m_localChat->OnArrived();
    if (m_currentPlace)
        m_localPerson->SendState(kStateJoin, m_currentPlace->GetName());
}

} // namespace PT
