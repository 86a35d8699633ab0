#include "yd/ydnode/ydnode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    int id;
};

std::vector<int> Ids(const YDNode<Item>* head) {
    std::vector<int> ids;
    for (const YDNode<Item>* n = head; n != nullptr; n = n->GetNext())
        ids.push_back(n->GetValue()->id);
    return ids;
}

TEST(YDNodeTest, AppendContainsRemove) {
    Item a{1}, b{2}, c{3}, d{4};
    YDNode<Item>* head = nullptr;
    YDNode<Item>::Append(head, &a);
    ASSERT_NE(head, nullptr);
    YDNode<Item>::Append(head, &b);
    head->Append(&c);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(head->Contains(&c));
    EXPECT_FALSE(head->Contains(&d));
    EXPECT_FALSE(head->GetNext()->Contains(&a)); // from this node on
    EXPECT_EQ(head->GetNext()->GetPrev(), head);

    EXPECT_EQ(YDNode<Item>::Remove(head, &d), head); // absent: unchanged
    YDNode<Item>::Remove(head, &b);                  // middle
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 3}));
    EXPECT_EQ(head->GetNext()->GetPrev(), head);
    YDNode<Item>::Remove(head, &a); // head: the head moves on
    EXPECT_EQ(Ids(head), (std::vector<int>{3}));
    EXPECT_EQ(head->GetPrev(), nullptr);
    YDNode<Item>::Remove(head, &c);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(YDNode<Item>::Remove(head, &c), nullptr); // empty list
}

TEST(YDNodeTest, DeletingAHeadDeletesALongChainWithoutRecursion) {
    std::vector<Item> items(200000);
    YDNode<Item>* head = nullptr;
    YDNode<Item>* tail = YDNode<Item>::Append(head, &items[0]);
    for (size_t i = 1; i < items.size(); ++i)
        tail = tail->Append(&items[i]);
    EXPECT_EQ(head->Count(), 200000);
    YDNode<Item>::DeleteList(head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(items[5].id, 0); // values are not owned
}

TEST(YDNodeTest, DeletingAMiddleNodeCutsTheChain) {
    Item a{1}, b{2}, c{3};
    YDNode<Item>* head = nullptr;
    YDNode<Item>::Append(head, &a);
    YDNode<Item>* second = YDNode<Item>::Append(head, &b);
    YDNode<Item>::Append(head, &c);
    delete second;
    EXPECT_EQ(Ids(head), (std::vector<int>{1}));
    delete head;
}

TEST(YDNodeTest, InsertAfterLinksBothWaysInTheMiddleAndAtTheTail) {
    Item a{1}, b{2}, c{3}, d{4};
    YDNode<Item>* head = nullptr;
    YDNode<Item>::Append(head, &a);
    YDNode<Item>* tail = YDNode<Item>::Append(head, &c);
    YDNode<Item>* middle = head->InsertAfter(&b);
    YDNode<Item>* last = tail->InsertAfter(&d);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(middle->GetPrev(), head);
    EXPECT_EQ(tail->GetPrev(), middle);
    EXPECT_EQ(last->GetPrev(), tail);
    YDNode<Item>::Remove(head, &b);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(tail->GetPrev(), head);
    YDNode<Item>::DeleteList(head);
}

} // namespace
