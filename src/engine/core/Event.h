#pragma once
// Multicast events: listeners run in the order they were added. Adding and removing swap in a
// new immutable list, so raising never takes a lock and a listener may subscribe or leave
// while the event is being raised (the change takes effect from the next raise).
// A listener bound to a component is skipped once that component is destroyed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId Add(Fn fn) { return Insert(std::move(fn), {}, false); }
    // The listener lives as long as its owner: once the owner is destroyed it is skipped.
    ListenerId Add(Component& owner, Fn fn) {
        return Insert(std::move(fn), std::weak_ptr<Component>(owner.shared_from_this()), true);
    }
    void Remove(ListenerId id) {
        Update([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.id == id; }); });
    }
    // Removes every listener bound to owner.
    void RemoveAll(const Component& owner) {
        Update([&](List& list) {
            std::erase_if(list, [&](const Entry& e) {
                auto locked = e.owner.lock();
                return e.bound && locked.get() == &owner;
            });
        });
    }
    void Clear() { m_list.store(std::make_shared<const List>()); }
    size_t Count() const { return Snapshot()->size(); }

    void Raise(Args... args) const {
        auto list = Snapshot();
        for (const Entry& e : *list) {
            if (e.bound) {
                auto owner = e.owner.lock();
                if (!owner || owner->IsDestroyed()) continue;
                e.fn(args...);
            } else {
                e.fn(args...);
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
        std::weak_ptr<Component> owner;
        bool bound;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const {
        auto list = m_list.load();
        return list ? list : std::make_shared<const List>();
    }
    template <class Edit>
    void Update(Edit edit) {
        auto current = m_list.load();
        while (true) {
            auto next = std::make_shared<List>(current ? *current : List{});
            edit(*next);
            std::shared_ptr<const List> frozen = std::move(next);
            if (m_list.compare_exchange_weak(current, frozen)) return;
        }
    }
    ListenerId Insert(Fn fn, std::weak_ptr<Component> owner, bool bound) {
        ListenerId id = ++m_nextId;
        Update([&](List& list) { list.push_back(Entry{id, fn, owner, bound}); });
        return id;
    }

    std::atomic<std::shared_ptr<const List>> m_list;
    std::atomic<ListenerId> m_nextId{0};
};

}  // namespace engine
