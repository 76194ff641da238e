/*
 * Reference counting kept inside the counted object: RefPtrC raises the count when it takes a
 * pointer and lowers it when destroyed. The count starts at 0, so a new object belongs to nobody
 * until its first RefPtrC.
 */
#pragma once

#include <utility>

namespace UTL {

/// Base of objects that are made with `new` and deleted when their last RefPtrC lets go.
class RefCounterC {
public:
    RefCounterC() = default;
    RefCounterC(const RefCounterC&) = delete;
    RefCounterC& operator=(const RefCounterC&) = delete;
    virtual ~RefCounterC();

    void AddRef();
    void Release();

private:
    int m_count = 0;
};

template <class T>
class RefPtrC {
public:
    RefPtrC(T* object = nullptr) : m_object(object) {
        if (m_object != nullptr) {
            m_object->AddRef();
        }
    }
    RefPtrC(const RefPtrC& other) : RefPtrC(other.m_object) {}
    // The by-value parameter holds its own reference, so after the swap it releases the old
    // object, and self-assignment works too.
    RefPtrC& operator=(RefPtrC other) {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~RefPtrC() {
        if (m_object != nullptr) {
            m_object->Release();
        }
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object;
};

} // namespace UTL
