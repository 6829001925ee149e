#pragma once
// The entity model: an entity is an instance of a type, a type is one named definition holding what its
// instances share, and a prototype is the stateless factory that turns a definition into a type of its
// class. Every entity class comes as such a triple; the registry (registry.h) owns the types.

#include <cstdint>
#include <memory>
#include <string>

class VXEntityBaseType;
class VXEntityDefinition;

// Four-character class code, first character in the most significant byte: VXClassCode("GUIE") is
// 0x47554945. Written as a function because multi-character literals are implementation-defined.
constexpr uint32_t VXClassCode(const char (&code)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

// One instance. Property operations take ids grouped by class in blocks of 256; a class answers the ids it
// knows and hands the rest to its base, so an id nobody knows ends here with false and no output.
class VXEntityBase {
public:
    explicit VXEntityBase(VXEntityBaseType* type) : type(type) {}
    virtual ~VXEntityBase() = default;
    VXEntityBase(const VXEntityBase&) = delete;
    VXEntityBase& operator=(const VXEntityBase&) = delete;

    virtual bool SetInt(int32_t id, int32_t value);
    virtual bool SetUInt(int32_t id, uint32_t value);
    virtual bool SetString(int32_t id, const std::string& value);
    virtual bool SetFloat(int32_t id, float value);
    virtual bool GetInt(int32_t id, int32_t* out);
    virtual bool GetUInt(int32_t id, uint32_t* out);
    virtual bool GetString(int32_t id, std::string* out);
    virtual bool GetFloat(int32_t id, float* out);
    virtual bool SetPair(int32_t id, int32_t a, int32_t b);
    // Asks the type to load, so an instance of a never-loaded type loads it on its first update.
    virtual bool Update(float elapsedMs);
    virtual bool Draw();

    VXEntityBaseType* GetType() const { return type; }

protected:
    VXEntityBaseType* type; // the type this is an instance of; not owned (the registry owns types)
};

// One named definition. A type class reads its keys in its constructor and loads what its instances need
// in LoadTypeResources.
class VXEntityBaseType {
public:
    VXEntityBaseType() = default;
    VXEntityBaseType(const VXEntityBaseType&) = delete;
    VXEntityBaseType& operator=(const VXEntityBaseType&) = delete;

    virtual std::unique_ptr<VXEntityBase> CreateEntity() = 0;
    virtual ~VXEntityBaseType() = default;
    virtual bool SetTypeInt(int32_t id, int32_t value);
    virtual bool SetTypeString(int32_t id, const std::string& value);
    virtual bool SetTypeFloat(int32_t id, float value);
    virtual bool GetTypeValue(int32_t id, void* out);
    // Unloads first when reload is set, then loads unless loaded already, so a second call without reload
    // does nothing. Types say what they load in LoadTypeResources and never override these two.
    virtual bool LoadResources(bool reload);
    // Lets go of what the load took, if it ran.
    virtual bool UnloadResources();
    virtual bool IsA(uint32_t classCode);

    const std::string& GetClassName() const { return className; }
    const std::string& GetTypeName() const { return typeName; }
    bool IsLoaded() const { return loaded; }
    // Set by the registry when the type is defined.
    void SetNames(const std::string& newClassName, const std::string& newTypeName) {
        className = newClassName;
        typeName = newTypeName;
    }

protected:
    // The type's own loading and unloading; loaded is set after the load and cleared after the unload.
    // A derived type that keeps its base's resources calls the base's step first.
    virtual void LoadTypeResources() {}
    virtual void UnloadTypeResources() {}

    std::string className; // the "class" value; empty until defined
    std::string typeName;  // the "type" value, or "Anon<N>" for an inline definition
    bool loaded = false;   // resources are loaded (LoadResources ran, UnloadResources did not since)
};

// A type class whose instances are Entity objects: supplies the CreateEntity every type writes alike.
template <typename Entity, typename Base> class VXEntityTypeOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<VXEntityBase> CreateEntity() override { return std::make_unique<Entity>(this); }
};

// The factory of one entity class; one static instance per class, registered under its class name.
class VXEntityTypePrototype {
public:
    VXEntityTypePrototype() = default;
    virtual ~VXEntityTypePrototype() = default;
    VXEntityTypePrototype(const VXEntityTypePrototype&) = delete;
    VXEntityTypePrototype& operator=(const VXEntityTypePrototype&) = delete;

    // Null when the type cannot be made.
    virtual std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) = 0;
};

// The prototype of a type class that is made from its definition alone.
template <typename Type> class VXPrototypeOf : public VXEntityTypePrototype {
public:
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override {
        return std::make_unique<Type>(definition);
    }
};

// Hands an entity over as its derived class. Only for entities whose class the caller has checked, as
// the registry's CreateEntity does with its class code.
template <typename T> std::unique_ptr<T> VXEntityCast(std::unique_ptr<VXEntityBase> entity) {
    return std::unique_ptr<T>(static_cast<T*>(entity.release()));
}
