// Walks over square lists, the groups of a square and a player's structures.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"
#include "yd/ydnode/ydnode.h"

class CSquareIter {
public:
    explicit CSquareIter(YDNode<CSquare>* list) : m_node(list) {}
    bool AtEnd() const { return m_node == nullptr; }
    CSquare* operator*() const { return m_node ? m_node->GetValue() : nullptr; }
    CSquareIter& operator++() {
        m_node = m_node ? m_node->GetNext() : nullptr;
        return *this;
    }

private:
    YDNode<CSquare>* m_node;
};

// The groups on a square; the next node is taken in advance, so that the current group may leave the list
// during the loop.
class SGroupIter {
public:
    explicit SGroupIter(YDNode<CGroup>* list) : m_node(list), m_next(list ? list->GetNext() : nullptr) {}
    bool AtEnd() const { return m_node == nullptr; }
    CGroup* operator*() const { return m_node ? m_node->GetValue() : nullptr; }
    SGroupIter& operator++() {
        m_node = m_next;
        m_next = m_node ? m_node->GetNext() : nullptr;
        return *this;
    }

private:
    YDNode<CGroup>* m_node;
    YDNode<CGroup>* m_next;
};

// The structures of a player's structure squares.
class SStructureIter {
public:
    explicit SStructureIter(const CPlayer* player);
    bool AtEnd() const { return m_node == nullptr; }
    // Null (reported) for a node without square or a square without structure.
    CRecruitFactory* operator*() const;
    SStructureIter& operator++() {
        m_node = m_node ? m_node->GetNext() : nullptr;
        return *this;
    }

private:
    YDNode<CSquare>* m_node = nullptr;
};
