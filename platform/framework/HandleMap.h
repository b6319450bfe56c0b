// HandleMap.h: which framework object stands for which handle.
//
// Permanent entries (a window attached to its object) are per process, under one
// mutex, since other threads call members of window objects that only send
// messages. Temporary wrappers (FromHandle of a handle no object owns) belong
// to the thread that asked for them and are deleted at its next idle moment or
// when it ends; deleting one never touches the handle it wrapped.
#pragma once

#include <afxwin.h>

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

namespace bt::fw {

void mapWindow(HWND hwnd, CWnd* wnd);
void unmapWindow(HWND hwnd);
CWnd* permanentWindow(HWND hwnd);

// Makes a temporary wrapper forget its handle before it is deleted.
inline void forgetHandle(CWnd& wnd) { wnd.m_hWnd = nullptr; }
inline void forgetHandle(CMenu& menu) { menu.m_hMenu = nullptr; }
inline void forgetHandle(CDC& dc) { dc.m_hDC = nullptr; }
inline void forgetHandle(CGdiObject& object) { object.m_hObject = nullptr; }
inline void setHandle(CWnd& wnd, HWND h) { wnd.m_hWnd = h; }
inline void setHandle(CMenu& menu, HMENU h) { menu.m_hMenu = h; }
inline void setHandle(CDC& dc, HDC h) { dc.m_hDC = h; }
inline void setHandle(CGdiObject& object, HGDIOBJ h) { object.m_hObject = h; }

class TemporaryObjects {
public:
    ~TemporaryObjects() { deleteAll(); }

    // The calling thread's wrapper of type T for handle, made on first request.
    template <class T, class H>
    T* wrap(H handle)
    {
        const Key key{static_cast<const void*>(handle), std::type_index(typeid(T))};
        auto found = m_objects.find(key);
        if (found != m_objects.end()) {
            return static_cast<T*>(found->second.object.get());
        }
        auto object = std::make_unique<T>();
        setHandle(*object, handle);
        T* raw = object.get();
        m_objects.emplace(key, Entry{std::move(object), [](CObject* o) { forgetHandle(*static_cast<T*>(o)); }});
        return raw;
    }

    void deleteAll();

private:
    using Key = std::pair<const void*, std::type_index>;
    struct Entry {
        std::unique_ptr<CObject> object;
        void (*forget)(CObject*);
    };
    std::map<Key, Entry> m_objects;
};

// This thread's temporaries.
TemporaryObjects& temporaries();

}  // namespace bt::fw
