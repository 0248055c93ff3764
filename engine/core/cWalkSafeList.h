#pragma once
// The one self-registering list of the engine. Interpolators, timed events, event listeners, string
// tables, texture lists, fonts, sound players, cartridges, menus and components all keep their
// members here, because handlers called from a walk routinely create and destroy members of the
// very list being walked (the main menu deletes chapter cartridges inside an event dispatch).
// (The timer table stays a fixed array: its global operations call no code that could change it.)
//
// Rules of a walk (ForEach, ForEachReverse, Walk() and range-for over Walk(); not ForEachConst,
// FindIf or CountIf, whose functions must leave the list alone):
//  - an element appended during the walk is reached by the same walk;
//  - an element removed during the walk is never visited afterwards, by this walk or by any walk
//    it is nested in, even when it is the element being called right now;
//  - walks nest freely.
// Removal during a walk only marks the node; the node stays linked (so every walk standing on it can
// still step to its successor) and is freed when the outermost walk ends.
//
// Nodes never move, so a pointer to an element stays valid until that element is removed.
// The constructor is constexpr so that global lists are constant-initialised and usable from the
// constructors of other globals, whatever the order of the translation units.
#include <cstddef>
#include <type_traits>
#include <utility>

template <typename T>
class cWalkSafeList {
    struct Node {
        template <typename... Args>
        explicit Node(std::in_place_t, Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
        Node* prev = nullptr;
        Node* next = nullptr;
        bool removed = false;
    };

public:
    class Walker;

    constexpr cWalkSafeList() = default;
    // Leaves the list empty and valid: a member that outlives a global list and removes itself
    // late finds nothing instead of touching freed nodes.
    ~cWalkSafeList() { FreeAll(); }

    cWalkSafeList(const cWalkSafeList&) = delete;
    cWalkSafeList& operator=(const cWalkSafeList&) = delete;

    // Appends at the end and returns the stored element.
    T* PushBack(const T& value) { return Link(new Node(std::in_place, value), nullptr); }
    T* PushBack(T&& value) { return Link(new Node(std::in_place, std::move(value)), nullptr); }
    // Builds the element in place at the end.
    template <typename... Args>
    T* EmplaceBack(Args&&... args) {
        return Link(new Node(std::in_place, std::forward<Args>(args)...), nullptr);
    }

    // Inserts before the first live element that satisfies pred, or appends when none does.
    template <typename Pred>
    T* InsertBefore(Pred pred, const T& value) {
        Node* at = FirstLiveMatch(pred);
        return Link(new Node(std::in_place, value), at);
    }

    // Removes the first live element equal to value; false when there is none.
    bool Remove(const T& value) {
        for (Node* n = m_head; n; n = n->next) {
            if (!n->removed && n->value == value) {
                Drop(n);
                return true;
            }
        }
        return false;
    }

    // Removes every live element that satisfies pred; returns how many.
    template <typename Pred>
    size_t RemoveIf(Pred pred) {
        size_t dropped = 0;
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            if (!n->removed && pred(n->value)) {
                Drop(n);
                ++dropped;
            }
            n = next;
        }
        return dropped;
    }

    // Removes the first live element that satisfies pred; false when there is none.
    template <typename Pred>
    bool RemoveFirstIf(Pred pred) {
        Node* n = FirstLiveMatch(pred);
        if (!n) return false;
        Drop(n);
        return true;
    }

    void Clear() {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            if (!n->removed) Drop(n);
            n = next;
        }
    }

    bool Contains(const T& value) const {
        for (const Node* n = m_head; n; n = n->next)
            if (!n->removed && n->value == value) return true;
        return false;
    }

    // First live element that satisfies pred, or null. The predicate must not change the list.
    template <typename Pred>
    T* FindIf(Pred pred) {
        Node* n = FirstLiveMatch(pred);
        return n ? &n->value : nullptr;
    }
    template <typename Pred>
    const T* FindIf(Pred pred) const {
        for (const Node* n = m_head; n; n = n->next)
            if (!n->removed && pred(n->value)) return &n->value;
        return nullptr;
    }

    template <typename Pred>
    size_t CountIf(Pred pred) const {
        size_t count = 0;
        for (const Node* n = m_head; n; n = n->next)
            if (!n->removed && pred(n->value)) ++count;
        return count;
    }

    // First and last live elements, or null.
    T* Front() {
        for (Node* n = m_head; n; n = n->next)
            if (!n->removed) return &n->value;
        return nullptr;
    }
    T* Back() {
        for (Node* n = m_tail; n; n = n->prev)
            if (!n->removed) return &n->value;
        return nullptr;
    }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    bool IsWalking() const { return m_walkDepth > 0; }

    // Calls f on every live element in order. f returns void, or bool where false stops the walk.
    template <typename F>
    void ForEach(F&& f) {
        Walker walker(*this);
        while (T* value = walker.Next()) {
            if constexpr (std::is_same_v<decltype(f(*value)), bool>) {
                if (!f(*value)) break;
            } else {
                f(*value);
            }
        }
    }

    // Reads every live element in order; f must not change the list (lookups, copies, counting).
    template <typename F>
    void ForEachConst(F&& f) const {
        for (const Node* n = m_head; n; n = n->next)
            if (!n->removed) f(n->value);
    }

    // As ForEach, from the last element to the first. Elements appended during a reverse walk
    // lie behind it and are not reached.
    template <typename F>
    void ForEachReverse(F&& f) {
        Begin();
        for (Node* n = m_tail; n; n = n->prev) {
            if (n->removed) continue;
            if constexpr (std::is_same_v<decltype(f(n->value)), bool>) {
                if (!f(n->value)) break;
            } else {
                f(n->value);
            }
        }
        End();
    }

    // A walk held as an object:  auto walk = list.Walk(); while (T* v = walk.Next()) {...}
    // or in a range-for:         for (T& v : list.Walk()) {...}
    Walker Walk() { return Walker(*this); }

    class Walker {
    public:
        explicit Walker(cWalkSafeList& list) : m_list(&list) { m_list->Begin(); }
        ~Walker() { m_list->End(); }
        Walker(const Walker&) = delete;
        Walker& operator=(const Walker&) = delete;

        // The next live element, or null at the end. The successor is read only now, after the
        // caller is done with the previous element, so appended elements are reached.
        T* Next() {
            Node* n = m_started ? (m_current ? m_current->next : nullptr) : m_list->m_head;
            m_started = true;
            while (n && n->removed) n = n->next;
            m_current = n;
            return n ? &n->value : nullptr;
        }

        class iterator {
        public:
            iterator(Walker* walker, T* value) : m_walk(walker), m_value(value) {}
            T& operator*() const { return *m_value; }
            T* operator->() const { return m_value; }
            iterator& operator++() {
                m_value = m_walk->Next();
                return *this;
            }
            bool operator==(const iterator& o) const { return m_value == o.m_value; }
            bool operator!=(const iterator& o) const { return m_value != o.m_value; }

        private:
            Walker* m_walk;
            T* m_value;
        };
        iterator begin() { return iterator(this, Next()); }
        iterator end() { return iterator(this, nullptr); }

    private:
        cWalkSafeList* m_list;
        Node* m_current = nullptr;
        bool m_started = false;
    };

private:
    template <typename Pred>
    Node* FirstLiveMatch(Pred& pred) {
        for (Node* n = m_head; n; n = n->next)
            if (!n->removed && pred(n->value)) return n;
        return nullptr;
    }

    // Links node before 'at' (at the end when at is null).
    T* Link(Node* node, Node* at) {
        if (!at) {
            node->prev = m_tail;
            if (m_tail) m_tail->next = node;
            else m_head = node;
            m_tail = node;
        } else {
            node->next = at;
            node->prev = at->prev;
            if (at->prev) at->prev->next = node;
            else m_head = node;
            at->prev = node;
        }
        ++m_size;
        return &node->value;
    }

    void Unlink(Node* n) {
        if (n->prev) n->prev->next = n->next;
        else m_head = n->next;
        if (n->next) n->next->prev = n->prev;
        else m_tail = n->prev;
        delete n;
    }

    void Drop(Node* n) {
        --m_size;
        if (m_walkDepth > 0) {
            n->removed = true;
            m_hasRemoved = true;
        } else {
            Unlink(n);
        }
    }

    void Begin() { ++m_walkDepth; }
    void End() {
        if (--m_walkDepth > 0 || !m_hasRemoved) return;
        m_hasRemoved = false;
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            if (n->removed) Unlink(n);
            n = next;
        }
    }

    void FreeAll() {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_size = 0;
        m_hasRemoved = false;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    size_t m_size = 0;
    int m_walkDepth = 0;
    bool m_hasRemoved = false;
};
