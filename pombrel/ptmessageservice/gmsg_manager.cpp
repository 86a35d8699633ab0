/*
 * Cuts a typed list of lines into numbered text pieces and puts received pieces back together, in
 * a queue of lists per sender. Going out, Pack takes a header from MakeHeader for each piece, and
 * pieces given to Remember can be copied out again by CopyFrom. Coming in, Admit is meant to run
 * first to weed out repeats; Receive then picks the list under way and Assemble fills it, until
 * Deliver or TakeComplete removes it. The directions meet in m_mark and m_history: outgoing
 * headers carry the highest number received, and incoming ones let DropAcked shorten the history.
 */
#include "pombrel/ptmessageservice/gmsg_manager.h"

#include <ostream>
#include <utility>

#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/ptwire/wire_rules.h"

namespace PT {

namespace {

// The header's numbers as the chat server reads a piece's type (PT::PieceType).
bool ReadNumber(std::string_view& text, uint32_t& value) {
    return ReadWireNumber(text, value);
}

// Numbers above INT32_MAX, such as 3000000000, are refused because they do not fit the signed
// field; value then stays as it was.
bool ReadInt(std::string_view& text, int32_t& value) {
    uint32_t v = 0;
    if (!ReadNumber(text, v) || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The expected separator; another character is reported and left in place.
void Expect(std::string_view& text, char c) {
    if (!text.empty() && text.front() == c) {
        text.remove_prefix(1);
        return;
    }
    PT_FAIL(std::string("game-message header: expected '") + c + "'");
}

} // namespace

// Type 20 with two lines left, piece 0, part 0, seq 1 and ack 0 gives "20_2__!0.0*1*0__"; the body
// follows directly.
std::string SGmsgHeader::Write() const {
    return std::to_string(type) + "_" + std::to_string(lines) + "__!" + std::to_string(piece) + "." +
           std::to_string(part) + "*" + std::to_string(seq) + "*" + std::to_string(ack) + "__";
}

// The reset leaves fields the text does not reach at 0: "7_1__x_" gives type 7, one line and seq
// 0, with "x_" remaining. After false, fields and text may be partly consumed.
bool SGmsgHeader::Read(std::string_view& text) {
    *this = SGmsgHeader();
    if (!ReadInt(text, type))
        return false;
    Expect(text, '_');
    if (!ReadInt(text, lines))
        return false;
    Expect(text, '_');
    Expect(text, '_');
    if (text.empty() || text.front() != '!')
        return true;
    text.remove_prefix(1);
    if (!ReadInt(text, piece))
        return false;
    Expect(text, '.');
    // A doubled dot is tolerated: "3..2" reads as piece 3, part 2.
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    if (!ReadInt(text, part))
        return false;
    Expect(text, '*');
    if (!ReadNumber(text, seq))
        return false;
    Expect(text, '*');
    if (!ReadNumber(text, ack))
        return false;
    Expect(text, '_');
    Expect(text, '_');
    return true;
}

namespace {

// The state of one packing run.
class SGmsgPacker {
public:
    // The list is held by reference and m_position points into it, so it must outlive the run and
    // stay unchanged meanwhile.
    SGmsgPacker(CGmsgManager& manager, const YDStringList& list, int capacity)
        : m_manager(manager), m_list(list), m_capacity(capacity), m_room(capacity), m_position(list.begin()) {
    }

    // A pass either continues a cut line, adds a whole line to the open piece, closes that piece,
    // or cuts a line too long for an empty one. The result is moved out, so a packer serves one
    // run.
    std::vector<SGmsgPiece> Run() {
        // A message without lines still needs a piece to carry its type, and the loop below would
        // make none.
        if (m_list.IsEmpty()) {
            WriteHeader_();
            Flush_();
            return std::move(m_pieces);
        }
        while (m_position != m_list.end()) {
            if (m_offset > 0) {
                WriteHeader_();
                // The sum is how far into the line this piece can reach, counting the closing '_'.
                // With capacity 80 and 16-character headers, a line of 100 has m_lineLength 101:
                // the first piece takes 64, then 64 + 64 >= 101, so the last 36 and '_' fit.
                if (m_room + m_offset >= m_lineLength)
                    AddLine_(TakeRestOfLine_());
                else
                    Add_(TakeLinePart_());
                // Flushed even with room left: Assemble treats the whole body of a continuation as
                // belonging to the cut line.
                Flush_();
                continue;
            }
            // MakeHeader can use up a sequence number, so it must run just once per piece.
            if (m_items == 0)
                WriteHeader_();
            m_lineLength = static_cast<int>(m_position->size()) + 1;
            if (m_room >= m_lineLength) {
                AddLine_(TakeWholeLine_());
                continue;
            }
            // The line is not taken yet; the next pass tries it against an empty piece and cuts it
            // only if it is too long for that as well.
            if (m_items > 0) {
                Flush_();
                continue;
            }
            // A line exactly as long as the room is cut too, since its '_' does not fit: 64
            // characters in a room of 64 go now, and the next piece carries just '_'.
            Add_(TakeLinePart_());
            Flush_();
        }
        if (m_items > 0)
            Flush_();
        return std::move(m_pieces);
    }

private:
    void WriteHeader_() {
        m_current = m_manager.MakeHeader(m_list, m_linesTaken, m_pieceIndex, m_partIndex);
        m_room = m_capacity - static_cast<int>(m_current.text.size());
    }
    void Add_(const std::string& s) {
        m_current.text += s;
        m_room -= static_cast<int>(s.size());
        ++m_items;
    }
    void AddLine_(const std::string& s) {
        Add_(s);
        m_current.text += '_';
        m_room -= 1;
    }
    void Flush_() {
        m_pieces.push_back(std::move(m_current));
        m_current = SGmsgPiece();
        m_room = m_capacity;
        m_items = 0;
        ++m_pieceIndex;
    }
    std::string TakeWholeLine_() {
        ++m_linesTaken;
        return *m_position++;
    }
    // No '_' follows a part, which tells the receiver that the line goes on. m_linesTaken stays
    // unchanged, so the next header still counts the cut line as missing.
    std::string TakeLinePart_() {
        const int room = m_room > 0 ? m_room : 1;
        std::string part = m_position->substr(static_cast<size_t>(m_offset), static_cast<size_t>(room));
        m_offset += room;
        ++m_partIndex;
        return part;
    }
    std::string TakeRestOfLine_() {
        const size_t offset = static_cast<size_t>(m_offset);
        m_partIndex = 0;
        m_offset = 0;
        return TakeWholeLine_().substr(offset);
    }

    CGmsgManager& m_manager;
    const YDStringList& m_list;
    int m_capacity;
    // Counts additions, not characters, so a piece holding just an empty line still counts as
    // open.
    int m_items = 0;
    int m_linesTaken = 0;
    int m_room;
    // Characters of the current line already sent; above 0 means the line is cut and must be
    // finished first.
    int m_offset = 0;
    int m_lineLength = 0;
    SGmsgPiece m_current;
    int m_pieceIndex = 0;
    int m_partIndex = 0;
    std::vector<SGmsgPiece> m_pieces;
    YDStringList::const_iterator m_position;
};

} // namespace

std::vector<SGmsgPiece> Pack(CGmsgManager& manager, const YDStringList& list, int capacity) {
    // Leaves room for at least one character after the longest header, so every cut advances and
    // the run ends.
    if (!PT_CHECK(capacity > CGmsgManager::kMaxHeaderLength))
        return {};
    return SGmsgPacker(manager, list, capacity).Run();
}

// Not a plain getter: an in-game type takes the next number, so a header made and thrown away
// leaves a gap. Other types repeat the current number.
SGmsgPiece CGmsgManager::MakeHeader(const YDStringList& list, int linesTaken, int piece, int part) {
    if (IsInGameMsgType(list.GetType()))
        ++m_counter;
    SGmsgHeader header;
    header.type = list.GetType();
    header.lines = static_cast<int32_t>(list.GetCount()) - linesTaken;
    header.piece = piece;
    header.part = part;
    header.seq = m_counter;
    header.ack = m_mark;
    return SGmsgPiece{header.Write(), m_counter};
}

// Numbers must arrive in rising order, because DropAcked and CopyFrom stop at the first entry that
// is not below their limit.
void CGmsgManager::Remember(const CIrcPrivData& record, uint32_t seq) {
    m_history.push_back(SKept{record, seq});
}

void CGmsgManager::OnHeader(const SGmsgHeader& header) {
    if (IsInGameMsgType(header.type)) {
        // A piece that was overtaken arrives with a lower number and must not pull the mark back.
        if (header.seq > m_mark)
            m_mark = header.seq;
        DropAcked(header.ack);
    }
    Log(kLogDetail) << "CGM: " << m_history.size() << " in ["
                    << (m_history.empty() ? m_counter : m_history.front().seq) << ", " << m_counter
                    << "], mark " << m_mark << std::endl;
}

// The acknowledged number itself stays: with 3 to 7 kept, ack 5 leaves 5, 6 and 7.
void CGmsgManager::DropAcked(uint32_t ack) {
    while (!m_history.empty() && m_history.front().seq < ack)
        m_history.pop_front();
}

// Copies everything from first onwards, or nothing when first itself is not kept, so a resend
// never starts after a gap. The result is the size of out, so out should come in empty.
int CGmsgManager::CopyFrom(uint32_t first, std::vector<CIrcPrivData>& out) const {
    auto it = m_history.begin();
    while (it != m_history.end() && it->seq < first)
        ++it;
    if (it == m_history.end() || it->seq != first)
        return 0;
    for (; it != m_history.end(); ++it)
        out.push_back(it->record);
    return static_cast<int>(out.size());
}

// Gives the newest list, the one to fill, and opens another when that one is complete, so finished
// messages wait in order. FrontList gives the oldest.
YDStringList& CGmsgManager::GetList(const std::string& sender) {
    std::deque<YDStringList>& queue = m_pending[sender];
    if (queue.empty()) {
        queue.emplace_back(0, 1, 0);
    } else if (queue.back().IsUsable()) {
        queue.emplace_back(0, 1, 0);
        Log(kLogMilestone) << "CGM::GGLa(" << sender << "): |D| ==> " << queue.size() << '.' << std::endl;
    }
    return queue.back();
}

YDStringList& CGmsgManager::FrontList(const std::string& sender) {
    std::deque<YDStringList>& queue = m_pending[sender];
    if (queue.empty())
        queue.emplace_back(0, 1, 0);
    return queue.front();
}

// Counts the emptied list kept for reuse too, so 1 does not mean that a message is waiting.
int CGmsgManager::ListCount(const std::string& sender) const {
    auto it = m_pending.find(sender);
    return it == m_pending.end() ? 0 : static_cast<int>(it->second.size());
}

bool CGmsgManager::Admit(const std::string& sender, std::string_view payload) {
    const size_t keyword = payload.find('_');
    if (keyword == std::string_view::npos)
        return true;
    payload.remove_prefix(keyword + 1);
    SGmsgHeader header;
    // Unreadable headers pass here so that Assemble can report them.
    if (!header.Read(payload) || header.seq == 0 || !IsInGameMsgType(header.type))
        return true;
    SReceived& got = m_received[sender];
    // The first test keeps the unsigned subtraction from wrapping. With top 1, number 1025 passes
    // and 1026 is refused; top stays put, so number 2 can still come.
    if (header.seq > got.top && header.seq - got.top > kMaxMissing) {
        Refuse_("Piece number " + std::to_string(header.seq) + " far ahead of " + std::to_string(got.top));
        return false;
    }
    if (header.seq > got.top) {
        // Skipped numbers may still come: an urgent piece overtakes others, and a resend fills a gap.
        for (uint32_t n = got.top + 1; n < header.seq; ++n)
            got.missing.insert(n);
        // The set is ordered, so the lowest numbers go first. After 1, 1025 and 2049, the gaps 2
        // to 1023 are given up while 2048 may still come.
        while (got.missing.size() > kMaxMissing)
            got.missing.erase(got.missing.begin());
        got.top = header.seq;
        return true;
    }
    // Erasing the gap as it is filled makes a second copy of the same number fail.
    return got.missing.erase(header.seq) != 0;
}

YDStringList& CGmsgManager::Receive(const std::string& sender, std::string_view payload) {
    return Assemble(sender, payload, GetList(sender));
}

void CGmsgManager::Glitch_(const std::string& what) const {
    Log(kLogFailure) << "****GLITCH: " << what << std::endl;
}

void CGmsgManager::Refuse_(const std::string& what) {
    Glitch_(what);
    m_fault = what;
}

std::string CGmsgManager::TakeFault() {
    return std::exchange(m_fault, std::string());
}

namespace {
size_t TextSize(const YDStringList& list) {
    size_t n = 0;
    for (const std::string& line : list)
        n += line.size();
    return n;
}
} // namespace

// Returns the list it was given, whatever happens; callers tell the outcome by IsUsable and
// TakeFault. A fault leaves the list either untouched or cleared.
YDStringList& CGmsgManager::Assemble(const std::string&, std::string_view payload, YDStringList& list) {
    const size_t keyword = payload.find('_');
    if (keyword == std::string_view::npos) {
        Refuse_("Piece without a header");
        return list;
    }
    payload.remove_prefix(keyword + 1);
    SGmsgHeader header;
    if (!header.Read(payload) || header.lines > kMaxLines) {
        Refuse_("Bad piece header");
        return list;
    }
    // Runs before the piece is matched to the list, so a piece dropped below still moves the mark
    // and acknowledges ours.
    OnHeader(header);
    if (header.part != 0) {
        // A continuation extends the last line of a message whose first piece arrived.
        if (list.IsEmpty() || list.GetType() == 0 || !list.HasPartialLine()) {
            Refuse_("Continuation without its line dropped");
            return list;
        }
        if (header.type != list.GetType()) {
            Refuse_("Type mismatch: expected " + std::to_string(list.GetType()) + ", got " +
                    std::to_string(header.type));
            list.Clear();
            return list;
        }
        if (TextSize(list) + payload.size() > kMaxChars) {
            Refuse_("Message too long dropped");
            list.Clear();
            return list;
        }
        // The cast to signed is undone by GetSeq and GetAck, so large numbers survive the round
        // trip.
        list.SetHeaderNumbers(static_cast<int32_t>(header.seq), static_cast<int32_t>(header.ack));
        list.AppendFragment(payload, '_');
        return list;
    }
    // The type is tested as well because a message may have begun with a header alone and hold no
    // lines yet.
    if (!list.IsEmpty() || list.GetType() != 0) {
        // The sender's unfinished message: a piece that does not go on with it breaks it, and a first piece
        // begins the next message.
        std::string broken;
        if (header.piece == 0)
            broken = "Unfinished message " + std::to_string(list.GetType()) + " followed by another";
        else if (header.type != list.GetType())
            broken = "Type mismatch: expected " + std::to_string(list.GetType()) + ", got " +
                     std::to_string(header.type);
        else if (header.lines != list.GetLinesMissing())
            broken = "Line count mismatch: expected " + std::to_string(list.GetLinesMissing()) + ", got " +
                     std::to_string(header.lines);
        else if (list.HasPartialLine())
            broken = "Unfinished line of message " + std::to_string(list.GetType()) + " not continued";
        // Piece 0 falls through and starts its own message in the cleared list; a later piece has
        // no beginning to join and is dropped too.
        if (!broken.empty()) {
            Refuse_(broken);
            list.Clear();
            if (header.piece != 0)
                return list;
        }
    }
    if (list.IsEmpty() && list.GetType() == 0)
        list.Reset(header.type, header.lines, static_cast<int32_t>(header.seq),
                   static_cast<int32_t>(header.ack));
    else
        list.SetHeaderNumbers(static_cast<int32_t>(header.seq), static_cast<int32_t>(header.ack));
    // The announced line count decides the end, so a message of zero lines is complete at once and
    // skips the loop.
    while (!list.IsUsable()) {
        if (payload.empty())
            return list;
        if (TextSize(list) + payload.size() > kMaxChars) {
            Refuse_("Message too long dropped");
            list.Clear();
            return list;
        }
        const size_t end = payload.find('_');
        if (end == std::string_view::npos) {
            // The line goes on in the next piece: it stays partial.
            list.AddLine(std::string());
            list.AppendFragment(payload, '_');
            return list;
        }
        // Two separators in a row give an empty line, which counts towards the announced lines
        // like any other.
        list.AddLine(std::string(payload.substr(0, end)));
        payload.remove_prefix(end + 1);
    }
    // Logged without setting a fault, since the message itself is complete.
    if (!payload.empty())
        Glitch_("Extra input ignored: " + std::string(payload));
    return list;
}

// Does not test for completeness as TakeComplete does, so the caller must know that the oldest
// list is ready.
void CGmsgManager::Deliver(const std::string& sender, int side) {
    std::deque<YDStringList>& queue = m_pending[sender];
    if (queue.empty())
        return;
    // The message leaves the queue before its handler runs: a handler that lets further pieces in never
    // sees this message delivered twice.
    YDStringList message = queue.front();
    if (queue.size() < 2)
        queue.front().Clear();
    else
        queue.pop_front();
    // Nothing in the queue is touched after this call, so the handler may even clear the manager.
    GetDispatcher()->DispatchGmsg(message, side);
}

bool CGmsgManager::TakeComplete(const std::string& sender, YDStringList& out) {
    auto it = m_pending.find(sender);
    if (it == m_pending.end() || it->second.empty() || !it->second.front().IsUsable())
        return false;
    std::deque<YDStringList>& queue = it->second;
    out = queue.front();
    if (queue.size() < 2)
        queue.front().Clear();
    else
        queue.pop_front();
    return true;
}

// Rebuilds numbers and history without assembling any text. Order matters: the peer's pieces drop
// our acknowledged ones, which must have been put back before.
void CGmsgManager::Restore(const std::string& sender, bool own, const CIrcPrivData& record) {
    std::string_view text(record.GetPayload());
    SGmsgHeader header;
    if (record.GetVerb() != "G" || !header.Read(text) || !IsInGameMsgType(header.type) || header.seq == 0)
        return;
    if (!own) {
        // Admit expects the verb in front, which the record stores apart from its payload.
        if (Admit(sender, record.GetVerb() + "_" + record.GetPayload()))
            OnHeader(header);
        return;
    }
    // A piece sent again after a return repeats one kept already.
    if (header.seq <= m_counter)
        return;
    Remember(record, header.seq);
    // The next in-game header then takes the number after this one.
    m_counter = header.seq;
}

void CGmsgManager::Clear() {
    Log(kLogDetail) << "Clearing gmsg manager." << std::endl;
    Reset();
}

// Invalidates list references handed out earlier, and lets senders start again from number 1.
void CGmsgManager::Reset() {
    m_counter = 0;
    m_history.clear();
    m_mark = 0;
    m_pending.clear();
    m_received.clear();
}

} // namespace PT
