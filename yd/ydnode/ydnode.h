// The program's node list: a chain of nodes that each hold a T* value. A list is held as a pointer to its
// head node (null when empty); it owns its nodes, not the values. Deleting a node deletes the rest of the
// chain after it.
#pragma once

template <class T> class YDNode {
public:
    explicit YDNode(T* value = nullptr) : m_value(value) {}
    YDNode(const YDNode&) = delete;
    YDNode& operator=(const YDNode&) = delete;

    // Deletes the chain after this node without recursion, and detaches this node from its predecessor.
    virtual ~YDNode() {
        if (m_prev != nullptr && m_prev->m_next == this)
            m_prev->m_next = nullptr;
        YDNode* next = m_next;
        while (next != nullptr) {
            YDNode* after = next->m_next;
            next->m_next = nullptr;
            next->m_prev = nullptr;
            delete next;
            next = after;
        }
    }

    T* GetValue() const { return m_value; }
    void SetValue(T* value) { m_value = value; }
    YDNode* GetNext() const { return m_next; }
    YDNode* GetPrev() const { return m_prev; }

    // Whether the chain from this node holds the value.
    bool Contains(const T* value) const {
        for (const YDNode* n = this; n != nullptr; n = n->m_next)
            if (n->m_value == value)
                return true;
        return false;
    }

    // Appends a node with the value at the end of the chain from this node; answers the new node.
    YDNode* Append(T* value) {
        YDNode* tail = this;
        while (tail->m_next != nullptr)
            tail = tail->m_next;
        YDNode* node = new YDNode(value);
        node->m_prev = tail;
        tail->m_next = node;
        return node;
    }

    // Links a new node with the value right after this one; answers the new node.
    YDNode* InsertAfter(T* value) {
        YDNode* node = new YDNode(value);
        node->m_prev = this;
        node->m_next = m_next;
        if (m_next != nullptr)
            m_next->m_prev = node;
        m_next = node;
        return node;
    }

    // Appends the value to the list, creating the first node when the list is empty; answers the new node.
    static YDNode* Append(YDNode*& head, T* value) {
        if (head == nullptr) {
            head = new YDNode(value);
            return head;
        }
        return head->Append(value);
    }

    // Unlinks and deletes the first node that holds the value (the head moves on when it is that node);
    // answers the new head.
    static YDNode* Remove(YDNode*& head, const T* value) {
        for (YDNode* n = head; n != nullptr; n = n->m_next) {
            if (n->m_value != value)
                continue;
            if (n->m_prev != nullptr)
                n->m_prev->m_next = n->m_next;
            else
                head = n->m_next;
            if (n->m_next != nullptr)
                n->m_next->m_prev = n->m_prev;
            n->m_next = nullptr;
            n->m_prev = nullptr;
            delete n;
            break;
        }
        return head;
    }

    // Unlinks and deletes the node (the head moves on when it is that node); answers the node after it.
    static YDNode* Erase(YDNode*& head, YDNode* node) {
        YDNode* next = node->m_next;
        if (node->m_prev != nullptr)
            node->m_prev->m_next = next;
        else
            head = next;
        if (next != nullptr)
            next->m_prev = node->m_prev;
        node->m_next = nullptr;
        node->m_prev = nullptr;
        delete node;
        return next;
    }

    // Deletes the whole list and empties the head pointer.
    static void DeleteList(YDNode*& head) {
        delete head;
        head = nullptr;
    }

    // Number of nodes from this one to the end.
    int Count() const {
        int count = 0;
        for (const YDNode* n = this; n != nullptr; n = n->m_next)
            ++count;
        return count;
    }

private:
    T* m_value;
    YDNode* m_next = nullptr;
    YDNode* m_prev = nullptr;
};
