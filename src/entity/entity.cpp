/*
 * Default behaviour of the entity and type base classes. Every property get or set answers false
 * and writes no output. An update asks the type to load, and drawing does nothing. The type's
 * loaded flag lets LoadTypeResources run only once per load.
 */
#include "entity/entity.h"

bool VXEntityBase::SetInt(int32_t, int32_t) {
    return false;
}
bool VXEntityBase::SetUInt(int32_t, uint32_t) {
    return false;
}
bool VXEntityBase::SetString(int32_t, const std::string&) {
    return false;
}
bool VXEntityBase::SetFloat(int32_t, float) {
    return false;
}
bool VXEntityBase::GetInt(int32_t, int32_t*) {
    return false;
}
bool VXEntityBase::GetUInt(int32_t, uint32_t*) {
    return false;
}
bool VXEntityBase::GetString(int32_t, std::string*) {
    return false;
}
bool VXEntityBase::GetFloat(int32_t, float*) {
    return false;
}
bool VXEntityBase::SetPair(int32_t, int32_t, int32_t) {
    return false;
}

bool VXEntityBase::Update(float) {
    if (type != nullptr) type->LoadResources(false);
    return true;
}

bool VXEntityBase::Draw() {
    return true;
}

bool VXEntityBaseType::SetTypeInt(int32_t, int32_t) {
    return false;
}
bool VXEntityBaseType::SetTypeString(int32_t, const std::string&) {
    return false;
}
bool VXEntityBaseType::SetTypeFloat(int32_t, float) {
    return false;
}
bool VXEntityBaseType::GetTypeValue(int32_t, void*) {
    return false;
}

bool VXEntityBaseType::LoadResources(bool reload) {
    // UnloadResources clears loaded, so with reload set the check below cannot return early and
    // the type loads afresh.
    if (reload) UnloadResources();
    if (loaded) return true;
    LoadTypeResources();
    loaded = true;
    return true;
}

bool VXEntityBaseType::UnloadResources() {
    if (loaded) UnloadTypeResources();
    loaded = false;
    return true;
}

bool VXEntityBaseType::IsA(uint32_t classCode) {
    // The base matches only "UNKN", so the registry's CreateEntity refuses a class code that the
    // type class does not answer itself.
    return classCode == VXClassCode("UNKN");
}
