// What a command's run gets: the command that the command line selected, its values, the
// environment it was parsed in, and the program's own context.
#pragma once

#include <memory>
#include <type_traits>

#include "cairn/command.hpp"
#include "cairn/environment.hpp"
#include "cairn/parse_result.hpp"
#include "cairn/values.hpp"

namespace cairn {

namespace detail {
// One object per type: its address stands for the type of a program context.
template <typename T> inline constexpr char kContextType = 0;
} // namespace detail

// The program's own object (its services: a process runner, a clock, a store) that the entry
// passes to every run, by reference and without copying it; none by default. It is told apart by
// type, without run-time type information: `get<T>()` gives it only when it was made from a `T`.
// A context made from a `const T` is given to `get<const T>()` alone.
//
//   Services services;
//   cairn::ProgramContext context = cairn::ProgramContext::of(services);
//   context.get<Services>();      // &services
//   context.get<std::string>();   // nullptr
class ProgramContext {
public:
  constexpr ProgramContext() = default;

  // A context that views `object`, which must outlive every run that reads it.
  template <typename T> static ProgramContext of(T& object) noexcept {
    static_assert(!std::is_volatile_v<T>, "a program context is not volatile");
    ProgramContext context;
    context.object_ = std::addressof(object);
    context.type_ = &detail::kContextType<std::remove_const_t<T>>;
    context.isConst_ = std::is_const_v<T>;
    return context;
  }

  // The object, when it is a `T` (`const T` also gives an object given as a modifiable one);
  // nullptr for any other type, and for no context.
  template <typename T> T* get() const noexcept {
    if (type_ != &detail::kContextType<std::remove_const_t<T>>) return nullptr;
    if (isConst_ && !std::is_const_v<T>) return nullptr;
    return static_cast<T*>(const_cast<void*>(object_));
  }

private:
  const void* object_ = nullptr;
  const void* type_ = nullptr;
  bool isConst_ = false;
};

// One call of a command's run: the command that the command line selected, the values of its
// arguments, the environment the command line was parsed in and the program's context. It views
// them all; the layer makes it for the length of the call.
//
//   std::optional<cairn::Outcome> add(const cairn::Invocation& call) {
//     std::optional<std::string_view> item = call.get(kItem);
//     if (!item) return cairn::report::missingValue(call, kItem);
//     auto* store = call.context<Store>();
//     if (store == nullptr) return cairn::report::invalidState(call);
//     return store->add(*item, call.get(kCount).value_or(1));
//   }
class Invocation {
public:
  // A call for the command that `instance` selected (its path must not be empty).
  Invocation(const CommandInstance& instance, const Environment& environment, ProgramContext context = {})
      : instance_(instance), environment_(environment), context_(context) {}

  // The selected command's declaration.
  const CommandSpec& command() const { return *selectedCommand(instance_); }
  // The selected command with its path from the root and its values, as parsing gave them.
  const CommandInstance& instance() const { return instance_; }
  const ValueTable& values() const { return instance_.values; }
  // The environment the command line was parsed in (the process's own, or a test's).
  const Environment& environment() const { return environment_; }

  // The value of the argument that `argument` names, as its type reads it: `values().get(argument)`.
  template <typename Argument> auto get(const Argument& argument) const {
    return instance_.values.get(argument);
  }

  // The object passed to `runCommandLine` or `respond` as the program context, when it is a `T`;
  // nullptr otherwise, and when none was passed.
  template <typename T> T* context() const noexcept { return context_.get<T>(); }

private:
  const CommandInstance& instance_;
  const Environment& environment_;
  ProgramContext context_;
};

} // namespace cairn
