#pragma once
// The engine's persistent named values and per-application data folders. Values live under the key path
// "Software\<company>\<product>" (or a section below it): integers as 32-bit values, strings, and floats and
// unsigned integers as the 32-bit pattern of an integer. Every value operation opens the key on demand
// and closes it again before returning. Stores: VXFileSettingsManager (a text file) and
// VXMemorySettingsManager (memory only: tests and headless runs).

#include <cstdint>
#include <list>
#include <string>

enum class VXSettingsRoot { User, Machine };

class VXSettingsManager {
public:
    VXSettingsManager(std::string companyName, std::string productName)
        : companyName(std::move(companyName)), productName(std::move(productName)) {}

    bool Open() { return OpenKey(companyName, productName); }
    bool OpenSection(const std::string& name) { return OpenKey(companyName, productName + "\\" + name); }
    virtual bool OpenKey(const std::string& company, const std::string& product) = 0;
    virtual bool Close() = 0;
    virtual void UseMachineRoot() = 0;
    virtual void UseUserRoot() = 0;
    virtual bool GetFloat(const std::string& name, float* out) = 0;
    virtual bool GetUInt(const std::string& name, uint32_t* out) = 0;
    virtual bool GetInt(const std::string& name, int32_t* out) = 0;
    virtual bool GetString(const std::string& name, std::string* out) = 0;
    virtual bool SetFloat(const std::string& name, float value) = 0;
    virtual bool SetUInt(const std::string& name, uint32_t value) = 0;
    virtual bool SetInt(const std::string& name, int32_t value) = 0;
    virtual bool SetString(const std::string& name, const std::string& value) = 0;
    virtual bool EnumSections(std::list<std::string>* out) = 0;
    virtual bool DeleteSection(const std::string& name) = 0;
    // Both folders end in a separator and exist afterwards, so callers append a file name directly.
    virtual std::string GetUserDataFolder(const std::string& subfolder) = 0;
    virtual std::string GetSharedDataFolder(const std::string& subfolder) = 0;
    virtual ~VXSettingsManager() = default;
    virtual void SetRoot(VXSettingsRoot root) = 0;

    // Between these two the value operations share one loaded store, which is saved once at the end, so a
    // group of values reaches the store together. EndChanges is false when that save failed; stores that
    // save nothing themselves need neither.
    virtual void BeginChanges() {}
    virtual bool EndChanges() { return true; }

    const std::string& GetCompanyName() const { return companyName; }
    const std::string& GetProductName() const { return productName; }

protected:
    bool open = false;       // a key is open at the moment (only inside one operation)
    std::string companyName; // "Harrowfen"
    std::string productName; // "Tessarine"
};
