#pragma once

#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

// Controls that share a name and are told apart by an index, such as
// lblLabels(26) or Label1(6). Indexes may have gaps; iteration runs in index
// order. The array does not own its controls (their Qt parents do).
template <class T> class ControlArray {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;

        iterator() = default;
        explicit iterator(typename std::map<int, T*>::const_iterator it)
            : m_it(it) {}
        T* operator*() const { return m_it->second; }
        int index() const { return m_it->first; }
        iterator& operator++() {
            ++m_it;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++m_it;
            return before;
        }
        bool operator==(const iterator& o) const { return m_it == o.m_it; }
        bool operator!=(const iterator& o) const { return m_it != o.m_it; }

    private:
        typename std::map<int, T*>::const_iterator m_it;
    };

    // Adds or replaces the element at index; a null control or a negative
    // index is refused.
    void Add(int index, T* control) {
        if (index < 0 || control == nullptr)
            throw std::invalid_argument("Invalid control array element " + std::to_string(index));
        m_items[index] = control;
    }

    // The element at index; an index without an element throws, as the old
    // "Control array element doesn't exist" error did.
    T* operator()(int index) const {
        const auto it = m_items.find(index);
        if (it == m_items.end())
            throw std::out_of_range("Control array element " + std::to_string(index) +
                                    " doesn't exist");
        return it->second;
    }

    bool Exists(int index) const { return m_items.count(index) != 0; }
    int Count() const { return static_cast<int>(m_items.size()); }
    int LBound() const { return m_items.empty() ? 0 : m_items.begin()->first; }
    int UBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }

    // The index of a control of the array, -1 when it is not one of them.
    int IndexOf(const T* control) const {
        for (const auto& [index, item] : m_items)
            if (item == control)
                return index;
        return -1;
    }

    iterator begin() const { return iterator(m_items.cbegin()); }
    iterator end() const { return iterator(m_items.cend()); }

private:
    std::map<int, T*> m_items;
};
