// A counted reference to a PT::CRefCount object: it holds one reference while it lives, so that an object
// which a call may release (a spell dispelled by its own hook, a spell whose last list lets go of it) stays
// alive until the caller is done with it.
#pragma once

#include <utility>

template <class T> class TCountedRef {
public:
    TCountedRef() = default;
    TCountedRef(T* object) : m_object(object) { // NOLINT: a plain pointer takes a reference
        if (m_object)
            m_object->AddRef();
    }
    TCountedRef(const TCountedRef& other) : TCountedRef(other.m_object) {}
    TCountedRef(TCountedRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    TCountedRef& operator=(TCountedRef other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~TCountedRef() {
        if (m_object)
            m_object->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};
