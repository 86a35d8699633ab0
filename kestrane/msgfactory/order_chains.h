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

struct CTrainPacket {
    int32_t m_minionType = 0;
    int32_t m_house = 0;
    CPoint m_cell{-1, -1};
    int32_t m_owner = -1;
    bool operator==(const CTrainPacket&) const = default;
};

struct CSpellPacket {
    int32_t m_id = 0;
    int32_t m_position = -1; // the minion's place in the group, -1 for the square or group itself
    int32_t m_targetType = 0;
    int32_t m_time = 0;
    CPoint m_cell{-1, -1};
    int32_t m_quantity = 0;
    std::string m_cost;      // the cost record's text form
    std::string m_reference; // identifies the spell on the issuing client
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

class CMoveChain final : public BOrderChain {
public:
    void Write(YDStringList& list) const override;
    bool Read(SStringListReader& reader) override;
    size_t Size() const override { return m_packets.size(); }
    std::vector<CMovePacket> m_packets;
};

class CTrainChain final : public BOrderChain {
public:
    void Write(YDStringList& list) const override;
    bool Read(SStringListReader& reader) override;
    size_t Size() const override { return m_packets.size(); }
    std::vector<CTrainPacket> m_packets;
};

// Its ids travel on a line of their own ahead of the packets: "~12+345+~".
class CSpellChain final : public BOrderChain {
public:
    void Write(YDStringList& list) const override;
    bool Read(SStringListReader& reader) override;
    size_t Size() const override { return m_packets.size(); }
    std::vector<CSpellPacket> m_packets;
};
