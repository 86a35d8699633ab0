/*
 * Writes chains of orders as text lines and reads them back, refusing a whole chain when one line
 * does not fit. A written chain is a packet count and a line per packet, each logged as it is
 * stored. ReadPackets checks the count, hands each line to the chain's own field reader and
 * empties the chain on the first failure. Spells put a line of ids ahead of the count. A Write and
 * its Read must keep the same field order.
 */
#include "kestrane/msgfactory/order_chains.h"

#include "kestrane/msgfactory/line_scan.h"

#include <sstream>

#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// The count line; -1 when it is no count or out of range.
int ReadCount(SStringListReader& reader) {
    // The limit is checked before any packet is read: 1000 passes, while 1001 and an empty line
    // both give -1.
    SLineScan line(reader.NextLine());
    int count = -1;
    if (!line.Read(count) || count < 0 || count > kMaxOrderPackets)
        return -1;
    return count;
}

// Every separator position consumes one character, whatever it is.
bool ReadInts(SLineScan& in, std::initializer_list<int32_t*> fields) {
    // No separator is taken before the first field or after the last, so "5*4*3*4" consumes three,
    // and a caller with more to read takes the next one itself.
    bool first = true;
    for (int32_t* field : fields) {
        if (!first && in.Get() == SLineScan::kEnd)
            return false;
        first = false;
        if (!in.Read(*field))
            return false;
    }
    return true;
}

template <class Packet, class ReadOne>
bool ReadPackets(SStringListReader& reader, std::vector<Packet>& packets, ReadOne readOne) {
    packets.clear();
    const int count = ReadCount(reader);
    if (count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        SLineScan line(reader.NextLine());
        Packet packet;
        if (!readOne(line, packet)) {
            packets.clear();
            return false;
        }
        packets.push_back(packet);
    }
    return true;
}

// "(x,y)", unpadded: the packets' own form, not the log's point form.
std::string CellText(CPoint cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
}

template <class Packet> void LogStoring(const Packet& packet) {
    PT::logstream& log = PT::Log(kLogDetail);
    if (PT::LogTakes(kLogDetail)) // the description is built only for a log that takes it
        log << "Storing " << Describe(packet) << std::endl;
}

// The fields joined by '*'.
std::string StarJoined(std::initializer_list<int64_t> fields) {
    std::string text;
    for (const int64_t field : fields) {
        if (!text.empty())
            text += '*';
        text += std::to_string(field);
    }
    return text;
}

} // namespace

std::string Describe(const CMovePacket& packet) {
    std::ostringstream text;
    text << "CMovePacket : from " << CellText(packet.m_from) << " to " << CellText(packet.m_to);
    return text.str();
}

std::string Describe(const CSpellPacket& packet) {
    std::ostringstream text;
    text << "CSpellPacket for spell " << packet.m_id << " {target:" << packet.m_targetType << " square"
         << CellText(packet.m_cell) << " pos:" << packet.m_position << " time:" << packet.m_time
         << " n:" << packet.m_quantity << " cc:" << packet.m_cost << " pid:" << packet.m_reference;
    return text.str();
}

std::string Describe(const CTrainPacket& packet) {
    std::ostringstream text;
    text << "CFactoryPacket at " << CellText(packet.m_cell) << ": class " << packet.m_minionType
         << ", nation " << packet.m_house << ", owner " << packet.m_owner;
    return text.str();
}

void CMoveChain::Write(YDStringList& list) const {
    list << std::to_string(m_packets.size());
    for (const CMovePacket& p : m_packets) {
        // Destination first, although the description names the origin first: a move from (3,4) to
        // (5,4) is written "5*4*3*4".
        list << StarJoined({p.m_to.x, p.m_to.y, p.m_from.x, p.m_from.y});
        LogStoring(p);
    }
}

bool CMoveChain::Read(SStringListReader& reader) {
    return ReadPackets(reader, m_packets, [](SLineScan& in, CMovePacket& p) {
        return ReadInts(in, {&p.m_to.x, &p.m_to.y, &p.m_from.x, &p.m_from.y});
    });
}

void CTrainChain::Write(YDStringList& list) const {
    list << std::to_string(m_packets.size());
    for (const CTrainPacket& p : m_packets) {
        list << StarJoined({p.m_minionType, p.m_house, p.m_cell.x, p.m_cell.y, p.m_owner});
        LogStoring(p);
    }
}

bool CTrainChain::Read(SStringListReader& reader) {
    return ReadPackets(reader, m_packets, [](SLineScan& in, CTrainPacket& p) {
        return ReadInts(in, {&p.m_minionType, &p.m_house, &p.m_cell.x, &p.m_cell.y, &p.m_owner});
    });
}

void CSpellChain::Write(YDStringList& list) const {
    std::string ids = "~";
    for (const CSpellPacket& p : m_packets)
        ids += std::to_string(p.m_id) + "+";
    list << ids + "~";
    list << std::to_string(m_packets.size());
    for (const CSpellPacket& p : m_packets) {
        // The leading 0 is a field that Read parses and drops. The numbers widen to 64 bits, so a
        // time above 2147483647 is not written as a negative.
        list << StarJoined(
                    {0, p.m_position, p.m_targetType, p.m_time, p.m_cell.x, p.m_cell.y, p.m_quantity}) +
                    '*' + p.m_cost + '*' + p.m_reference;
        LogStoring(p);
    }
}

bool CSpellChain::Read(SStringListReader& reader) {
    constexpr int end = SLineScan::kEnd;
    // Copied, because ReadPackets moves the reader on and the line would be replaced before the
    // ids are parsed.
    const std::string ids = reader.NextLine();
    const bool ok = ReadPackets(reader, m_packets, [](SLineScan& in, CSpellPacket& p) {
        int32_t zero = 0;
        // The time is unsigned and cannot join the int32_t lists, so it is read between them and
        // its separators are taken by hand.
        if (!ReadInts(in, {&zero, &p.m_position, &p.m_targetType}) || in.Get() == end || !in.Read(p.m_time) ||
            in.Get() == end || !ReadInts(in, {&p.m_cell.x, &p.m_cell.y, &p.m_quantity}) || in.Get() != '*')
            return false;
        p.m_cost = in.ReadTo('*');
        // The reference runs to the end of the line, so it may contain '*', which the cost may
        // not.
        p.m_reference = in.ReadTo('\n');
        return true;
    });
    if (!ok)
        return false;
    SLineScan in(ids);
    if (in.Get() != '~')
        return m_packets.clear(), false;
    // Ids pair with packets in order: with one packet, "~9+9+~" is refused because '9' stands
    // where the closing '~' is due. The packets are already stored here, so each refusal must
    // clear them.
    for (CSpellPacket& p : m_packets) {
        if (!in.Read(p.m_id) || in.Get() != '+')
            return m_packets.clear(), false;
    }
    if (in.Get() != '~')
        return m_packets.clear(), false;
    return true;
}
