// One player's orders of a turn as text: a chain of packets per kind (moves, spells, training), each
// packet a line of fields joined by '*'. The packets are plain values in board-view cells; turning them
// back into groups, spells and trainees is the receiver's job, which checks every field against its world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

class YDStringList;
class SStringListReader;

// Chains longer than this are refused on reading: a turn never carries that many orders.
inline constexpr int kMaxOrderPackets = 1000;

struct CMovePacket {
    CPoint m_to{-1, -1};
    CPoint m_from{-1, -1};
    bool operator==(const CMovePacket&) const = default;
};

// A novice trained into mana at a keep travels as a training whose minion type is the negated mana bit. A
// mana kind its owner chose for a square (a town's, or that of a spell there that keeps a mana) travels the
// same way with no house: a training always names its novice's nation, so the two never meet, even on a
// keep that holds such a spell.
struct CTrainPacket {
    int32_t m_minionType = 0;
    int32_t m_house = 0;
    CPoint m_cell{-1, -1};
    int32_t m_owner = -1;
    bool operator==(const CTrainPacket&) const = default;
    bool IsManaChoice() const { return m_minionType < 0 && m_house == 0; }
};

struct CSpellPacket {
    int32_t m_id = 0;
    int32_t m_position = -1; // the minion's place in the group, -1 for the square or group itself
    int32_t m_targetType = 0;
    uint32_t m_time = 0; // the capture time in seconds, low 32 bits
    CPoint m_cell{-1, -1};
    int32_t m_quantity = 0;
    std::string m_cost;      // the cost record's text form
    std::string m_reference; // the spell's reference on the issuing client (a per-game id, never an address)
    bool operator==(const CSpellPacket&) const = default;
};

// One line each for the log ("Storing " and the line, each time a packet is written).
std::string Describe(const CMovePacket& packet);
std::string Describe(const CSpellPacket& packet);
std::string Describe(const CTrainPacket& packet);

class BOrderChain {
public:
    virtual ~BOrderChain() = default;
    virtual void Write(YDStringList& list) const = 0;
    // False when the chain's lines are malformed (the chain is then empty).
    virtual bool Read(SStringListReader& reader) = 0;
    virtual size_t Size() const = 0;
};

// Walks a chain's packets in order (the batches collect what their packets rebuilt through it).
template <class Packet> class TOrderVisitor {
public:
    virtual ~TOrderVisitor() = default;
    virtual void VisitT(const Packet& packet, size_t index) = 0;
};

template <class Packet> class TOrderChain : public BOrderChain {
public:
    size_t Size() const override { return m_packets.size(); }
    void Accept(TOrderVisitor<Packet>& visitor) const {
        for (size_t i = 0; i < m_packets.size(); ++i)
            visitor.VisitT(m_packets[i], i);
    }
    std::vector<Packet> m_packets;
};

class CMoveChain final : public TOrderChain<CMovePacket> {
public:
    void Write(YDStringList& list) const override;
    bool Read(SStringListReader& reader) override;
};

class CTrainChain final : public TOrderChain<CTrainPacket> {
public:
    void Write(YDStringList& list) const override;
    bool Read(SStringListReader& reader) override;
};

// Its ids travel on a line of their own ahead of the packets: "~12+345+~".
class CSpellChain final : public TOrderChain<CSpellPacket> {
public:
    void Write(YDStringList& list) const override;
    bool Read(SStringListReader& reader) override;
};
