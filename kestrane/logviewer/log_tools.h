// Tools that work on a log's text rather than on its game: canonify (a copy with broken lines joined, named
// after the logged game), the repair of a logged scrambled game message that lost blanks, and the guess of
// a logged board's map kind from its terrain spells.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace PT {
class SScramblerTables;
}

// One canonify run: joins broken log lines and picks up the names, houses, date and time of the game.
class SCanonifyLog {
public:
    enum class ELine { First, Join, Copy };
    enum class ERecord { Session, House, Done };

    void ProcessLine(std::ostream& out, const std::string& line);
    void Flush(std::ostream& out);
    // "yymmdd red blue RB 1.hhmm.txt": the red player first, 1 when the first named wrote the log. The
    // player names are reduced to a safe character set, so the name never leaves its folder.
    std::string MakeName() const;

    ELine m_lineState = ELine::First;
    std::string m_record;
    std::string m_finished;
    bool m_hasFinished = false;
    std::string m_date;
    std::string m_time;
    std::string m_localName;
    std::string m_remoteName;
    int m_localIsRed = 0;
    int m_localHouse = 0;
    int m_remoteHouse = 0;
    ERecord m_recordState = ERecord::Session;

private:
    void OnRecord_(const std::string& record);
};

// The upper-case letter of a house ('-' for none or a number outside the table).
char HouseLetter(int house);
// Sets the value to 0, then reads a decimal integer into it; 0 stays when no number follows.
std::istream& ReadIntField(std::istream& in, int& value);
// Letters, digits, '-' and '_' stay; anything else becomes '_' (a name "." or ".." cannot come out).
std::string SafeNamePart(const std::string& text);

// Copies the input with its lines joined; the canonical name, empty when a file did not open.
std::string CanonifyLogData(const std::string& input, const std::string& output);
// Canonifies the log beside itself. The copy never replaces an existing file: a name already taken gets
// " (2)", " (3)", ... before its ".txt". The path of the canonified copy, empty on failure.
std::string CanonifyLogFile(const std::string& path);

// The state of one repair of a game message that lost blanks.
struct SGmsgFix_ {
    explicit SGmsgFix_(int turn = 0) : m_turn(turn) {}
    void Reset() { m_badPos = m_firstCount = m_runStart = m_current = -1; }
    bool Busy() const { return m_badPos != -1; }
    std::string Report(const std::string& text) const;
    void CheckProgress(const std::string& text, int valid);
    void Locate(const std::string& text, int valid, int headerLength);
    bool Step(std::string& text);

    int m_turn;
    int m_badPos = -1;
    int m_firstCount = -1;
    int m_runStart = -1;
    int m_current = -1;
};

// Characters an unscrambled game-message body may hold, sorted, each once (43 of them).
const std::string& GmsgCharSet();
// Unscrambles the text with the key; when it does not come out as game-message text, puts lost blanks
// back at the place where the text went wrong and tries again. True with the text unscrambled; false with
// the text scrambled as the last attempt left it.
bool FixGmsg(std::string& text, const std::string& key, SGmsgFix_ state);
bool FixGmsg(std::string& text, const std::string& key, SGmsgFix_ state, const PT::SScramblerTables& tables);
void FixGmsgText(std::string& text, const std::string& key, int turn);

// The terrain spells of a logged board, counted per terrain kind.
class STerrainCount {
public:
    static constexpr int kKinds = 13;
    void Clear();
    // The name as the game logs a terrain spell: a terrain's name, the name of the card its helper comes from
    // ("Forestation"), or "<id>" of a nameless helper. False (not counted) for a spell that lays no terrain.
    bool Add(const std::string& spellName);
    int GuessMapKind() const;
    std::string GuessMapName() const;
    // "Terrain: 40 Plains, 12 Forest = 52."
    std::string Describe() const;
    int Count(int kind) const { return m_counts[kind]; }

private:
    int m_counts[kKinds] = {};
};
