#pragma once
// Class information and the registry of classes by name: how the readers turn a class name from a
// file into a new object of that class (RegisterClass/FindClass and virtual constructors). Every registrable class carries a
// static ClassInfo (its name and its parent's info); the registry, filled by one explicit call at
// start-up in a fixed order, maps class names to factories. There are no static initialisers.
#include <QHash>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace planora {

// FNV-1a of a class name. Class tests by name compare these first, so that walking the chain of
// ancestors costs one integer compare per class; a literal argument folds at compile time.
[[nodiscard]] constexpr std::uint32_t ClassNameHash(const char* name) noexcept
{
    std::uint32_t h = 2166136261u;
    for (; *name != '\0'; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 16777619u;
    return h;
}

struct ClassInfo {
    const char* name;          // e.g. "TGPoint"
    const ClassInfo* parent;   // nullptr at the root
    std::uint32_t nameHash;    // ClassNameHash(name)
    [[nodiscard]] bool InheritsFrom(const ClassInfo& other) const noexcept
    {
        for (const ClassInfo* c = this; c != nullptr; c = c->parent)
            if (c == &other)
                return true;
        return false;
    }
    // Whether this class or one of its ancestors has the name (hash given by the caller).
    [[nodiscard]] bool InheritsFromNamed(const char* className, std::uint32_t hash) const noexcept
    {
        for (const ClassInfo* c = this; c != nullptr; c = c->parent)
            if (c->nameHash == hash && std::strcmp(c->name, className) == 0)
                return true;
        return false;
    }
    [[nodiscard]] bool IsNamed(const char* className, std::uint32_t hash) const noexcept
    {
        return nameHash == hash && std::strcmp(name, className) == 0;
    }
};

// Declares the class information of a class inside its body:
//   class TGPoint : public TGeoObj { PLANORA_CLASS(TGPoint, TGeoObj) ... };
// and, for the root of a hierarchy, PLANORA_ROOT_CLASS(TGeoObj).
#define PLANORA_ROOT_CLASS(Cls)                                                                    \
public:                                                                                            \
    static const ::planora::ClassInfo& StaticClassInfo() noexcept                                 \
    {                                                                                              \
        static const ::planora::ClassInfo info{#Cls, nullptr, ::planora::ClassNameHash(#Cls)};    \
        return info;                                                                               \
    }                                                                                              \
    virtual const ::planora::ClassInfo& GetClassInfo() const noexcept { return StaticClassInfo(); } \
    template <class T> [[nodiscard]] bool IsExactly() const noexcept                               \
    {                                                                                              \
        return &GetClassInfo() == &T::StaticClassInfo();                                           \
    }                                                                                              \
    template <class T> [[nodiscard]] bool IsA() const noexcept                                     \
    {                                                                                              \
        return GetClassInfo().InheritsFrom(T::StaticClassInfo());                                  \
    }                                                                                              \
    [[nodiscard]] QString ClassName() const { return QString::fromLatin1(GetClassInfo().name); }   \
                                                                                                   \
private:

#define PLANORA_CLASS(Cls, Parent)                                                                 \
public:                                                                                            \
    static const ::planora::ClassInfo& StaticClassInfo() noexcept                                 \
    {                                                                                              \
        static const ::planora::ClassInfo info{#Cls, &Parent::StaticClassInfo(),                  \
                                               ::planora::ClassNameHash(#Cls)};                   \
        return info;                                                                               \
    }                                                                                              \
    const ::planora::ClassInfo& GetClassInfo() const noexcept override { return StaticClassInfo(); } \
                                                                                                   \
private:

// Registry of factories by class name for one root type Base (e.g. TGeoObj). A factory creates a
// default object; the caller then runs its two-phase Init with full virtual dispatch.
template <class Base>
class ClassRegistry {
public:
    // A plain function: creating an object per element of a file calls it directly.
    using Factory = std::unique_ptr<Base> (*)();

    template <class T>
    void Register()
    {
        Add(T::StaticClassInfo(), &Make<T>);
    }
    void Add(const ClassInfo& info, Factory factory);
    // Case-insensitive lookup of the class name ("TGPoint"); nullptr when unknown.
    [[nodiscard]] const ClassInfo* Find(const QString& name) const;
    // A new object of the named class; null when the name is not registered.
    [[nodiscard]] std::unique_ptr<Base> Create(const QString& name) const;
    // The factory of the named class (the same lookup as Create), for a caller that creates many
    // objects of one class; null when the name is not registered.
    [[nodiscard]] Factory FindFactory(const QString& name) const;
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_entries.size()); }
    void Clear()
    {
        m_entries.clear();
        m_exact.clear();
        m_folded.clear();
    }

private:
    template <class T>
    static std::unique_ptr<Base> Make()
    {
        return std::unique_ptr<Base>(new T());
    }
    struct Entry {
        const ClassInfo* info;
        Factory factory;
    };
    std::vector<Entry> m_entries;
    // Indexes into m_entries. Files spell class names as registered, so the exact index answers
    // almost every lookup without folding the name; it only holds names whose folded form is not
    // taken by an earlier class, so that both indexes give the first match ignoring case.
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
    [[nodiscard]] const Entry* FindEntry(const QString& name) const;
};

template <class Base>
void ClassRegistry<Base>::Add(const ClassInfo& info, Factory factory)
{
    for (Entry& e : m_entries)
        if (e.info == &info) {
            e.factory = factory;
            return;
        }
    const int index = static_cast<int>(m_entries.size());
    m_entries.push_back(Entry{&info, factory});
    const QString name = QString::fromLatin1(info.name);
    const QString folded = name.toLower();
    if (!m_folded.contains(folded)) {
        m_folded.insert(folded, index);
        m_exact.insert(name, index);
    }
}

template <class Base>
const typename ClassRegistry<Base>::Entry* ClassRegistry<Base>::FindEntry(const QString& name) const
{
    auto it = m_exact.constFind(name);
    if (it == m_exact.constEnd()) {
        it = m_folded.constFind(name.toLower());
        if (it == m_folded.constEnd())
            return nullptr;
    }
    return &m_entries[static_cast<size_t>(*it)];
}

template <class Base>
const ClassInfo* ClassRegistry<Base>::Find(const QString& name) const
{
    const Entry* e = FindEntry(name);
    return e ? e->info : nullptr;
}

template <class Base>
std::unique_ptr<Base> ClassRegistry<Base>::Create(const QString& name) const
{
    const Factory factory = FindFactory(name);
    return factory ? factory() : nullptr;
}

template <class Base>
typename ClassRegistry<Base>::Factory ClassRegistry<Base>::FindFactory(const QString& name) const
{
    const Entry* e = FindEntry(name);
    return e ? e->factory : nullptr;
}

} // namespace planora
