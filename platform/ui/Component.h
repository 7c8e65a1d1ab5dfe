#pragma once
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Object.h"

// The events a form may publish handlers for. Each event type is declared
// where it is defined, by a declaration of DeclareEvent for its tag:
//     void DeclareEvent(EventTag<TNotifyEvent>);
// (two events of one type may both declare it).
template <class Event>
struct EventTag {};
template <class Event>
concept PublishedEvent = requires { DeclareEvent(EventTag<Event>{}); };

// A named part of a form or of the application. A component owns the
// components created with it as owner and destroys them, newest first,
// before itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return int(owned_.size()); }
    TComponent* Components(int index) const { return owned_[std::size_t(index)].get(); }
    TComponent* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const { return dynamic_cast<T*>(FindComponent(name)); }
    // Points field at the owned component of that name and of the field's
    // type (nullptr when there is none).
    template <class T>
    void Find(T*& field, std::string_view name) const { field = Find<T>(name); }

    // Takes over an owned component; returns it.
    TComponent* InsertComponent(std::unique_ptr<TComponent> component);
    // Destroys an owned component now.
    void FreeComponent(TComponent* component);
    // Hands an owned component back to the caller.
    std::unique_ptr<TComponent> RemoveComponent(TComponent* component);

    // Called once the component's properties have been read from a form resource.
    virtual void Loaded() {}

    // Handlers a form offers to the events named in its resource. A method
    // is published as the event its parameters make: one whose parameters
    // are those of no event does not compile.
    template <class Form, class... Args>
    void Publish(std::string name, void (Form::*handler)(TObject* sender, Args... args))
    {
        static_assert(std::derived_from<Form, TComponent>, "a handler is a method of the form publishing it");
        using Event = std::function<void(TObject*, Args...)>;
        static_assert(PublishedEvent<Event>, "the handler's parameters are those of no event");
        Form* form = static_cast<Form*>(this);
        PublishMethod(std::move(name), Event([form, handler](TObject* sender, Args... args) {
                          (form->*handler)(sender, std::forward<Args>(args)...);
                      }));
    }
    template <PublishedEvent Event>
    void PublishMethod(std::string name, Event handler)
    {
        methods_.emplace_back(std::move(name), std::any(std::move(handler)));
    }
    const std::any* FindMethod(std::string_view name) const;

protected:
    void DestroyComponents();

private:
    TComponent* owner_;
    std::string name_;
    int tag_ = 0;
    std::vector<std::unique_ptr<TComponent>> owned_;
    std::vector<std::pair<std::string, std::any>> methods_;
};

// Creates a component owned by owner (which must be given) and returns it.
template <class T, class... Args>
T* NewComponent(TComponent* owner, Args&&... args)
{
    auto component = std::make_unique<T>(owner, std::forward<Args>(args)...);
    T* raw = component.get();
    owner->InsertComponent(std::move(component));
    return raw;
}

using TNotifyEvent = std::function<void(TObject* sender)>;
void DeclareEvent(EventTag<TNotifyEvent>);
