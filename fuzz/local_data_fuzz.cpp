// The lobby's local data of a user on fuzzed bytes: "<login>.nld" of any schema (the local chat's colours,
// the muted persons, the challenge machine's clock), or the older "muted.mute" when the first byte is 'M'
// (that byte is not part of the file). What is read and saved reads back and saves to the same text.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvlobby/challenge_fsm.h"
#include "mirovane/mvlobby/lobby_probe.h"
#include "platform/core/file_testing.h"
#include "platform/loop/event_loop.h"
#include "pombrel/pblobby/local_data.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace {

// The lobby's side of the file: its persons and chat, and the challenge machine's section.
class Host : public PT::ILocalData, public PT::IPersonManager, public PT::ILocalChat {
public:
    Host(std::string folder, MV::CChallengeFsm& fsm) : m_folder(std::move(folder)), m_fsm(fsm) {}
    PT::IPersonManager* ildPersonHost() override { return this; }
    PT::ILocalChat* ildChatHost() override { return this; }
    void ildRedraw() override {}
    std::string ildFileNamer(const std::string& login, const std::string& suffix) override {
        return m_folder + "/" + login + suffix;
    }
    void ildReadExtra(int schema, std::istream& in) override { m_fsm.ReadSettings(schema, in); }
    void ildWriteExtra(int schema, std::ostream& out) override { m_fsm.WriteSettings(schema, out); }
    PT::IPerson* ipmPersonHost() override { return &m_persons; }
    std::string ilcCC() override { return ""; }
    std::string ilcCL() override { return ""; }
    std::string ilcLogin() override { return "alice"; }
    int ilcRights() override { return 0; }
    bool ilcIsMuted(const std::string&) override { return false; }
    uint32_t ilcIconOf(const std::string&) override { return 0; }
    bool ilcNames() override { return true; }
    bool ilcSend(const std::string&, const std::string&, const std::string&) override { return true; }
    void ilcRedraw() override {}
    void ilcShow(const std::string&, const std::string&, PT::COLORREF) override {}

private:
    std::string m_folder;
    MV::CChallengeFsm& m_fsm;
    PT::SNull_IPerson m_persons;
};

// Loads alice's file and saves it; answers the saved text (empty when nothing was saved).
std::string LoadAndSave(const std::string& folder) {
    MV::CLobbyProbe lobby(nullptr, folder);
    MV::CChallengeFsm fsm(&lobby);
    Host host(folder, fsm);
    PT::CLocalData data(&host, "alice");
    data.Load();
    if (!data.Save())
        return {};
    return orbtest::ReadFile(folder + "/alice.nld");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    PT::CIrcDispatcher dispatcher;
    PT::SetDispatcher(&dispatcher);
    const std::string folder = (fuzz::TempDir() / "local").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/alice");
    const bool legacy = size > 0 && data[0] == 'M';
    const std::string_view bytes = fuzz::AsText(data + (legacy ? 1 : 0), size - (legacy ? 1 : 0));
    fuzz::WriteTempFile(legacy ? "local/alice/muted.mute" : "local/alice.nld", bytes);

    const std::string saved = LoadAndSave(folder);
    if (!saved.empty() && LoadAndSave(folder) != saved)
        fuzz::Fail();
    loop.DrainPosted();
    PT::SetDispatcher(nullptr);
    return 0;
}
