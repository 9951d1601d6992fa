// The remembered accounts: "ddz.usl" in the writable and the shared folder, and the shared list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One account record of "ddz.usl" (180 bytes), also the in-memory list entry (plain name at 52,
// plain password at 84 when remembered, every other byte zero).
struct _tagUSERLIST_USER20 {
    int savePassword;
    char reserved1[16];
    char uniqueId[32];
    char name[32];
    char password[32];
    char verifyCode[32];
    char reserved2[32];
};
static_assert(sizeof(_tagUSERLIST_USER20) == 180, "account record is 180 bytes");
static_assert(offsetof(_tagUSERLIST_USER20, name) == 52, "account layout");
static_assert(offsetof(_tagUSERLIST_USER20, password) == 84, "account layout");

// One record of the shared account list (192 bytes).
struct _tagUSERLIST_USER20_QK {
    int userId;
    int savePassword;
    char reserved1[24];
    char uniqueId[32];
    char name[32];
    char password[32];
    char verifyCode[32];
    char reserved2[32];
};
static_assert(sizeof(_tagUSERLIST_USER20_QK) == 192, "shared account record is 192 bytes");
static_assert(offsetof(_tagUSERLIST_USER20_QK, name) == 64, "shared account layout");

// The stored passwords are only obscured: the keys come from device identifiers and tables built
// into the game, so anyone with the file and the device's ids can read them back. The verify
// code only tells a damaged or foreign record from a good one.
class UserData {
public:
    static constexpr int kMaxUsers = 8;
    static constexpr std::size_t kHeaderSize = 96;
    // The longest name or password a record holds, in bytes (its 32 bytes end with a NUL). A longer
    // name is not remembered; a longer password is not saved (the account is remembered without it).
    static constexpr std::size_t kMaxTextBytes = 31;
    static constexpr const char* kFileName = "ddz.usl";
    // A copy larger than this is refused unread; saving moves it aside under a ".damaged" name first.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // list must hold kMaxUsers entries. Newest first; 0..8 entries.
    static void getUserList(int& count, _tagUSERLIST_USER20* list);
    static void getUserListCache(int& count, _tagUSERLIST_USER20* list);
    static void saveUserList(const char* name, bool savePassword, const char* password);
    static void deleteUser(const char* name);
    // The account that logged in last (shared list first); null when none. The caller deletes it.
    static _tagUSERLIST_USER20* getUserList_QK();

    // Where the two copies live; the shared one is "" when the Java side names no shared folder.
    static std::string cachePath();
    static std::string sharedPath();

    // Building blocks, public for the tests of the format.
    static void getNameKey(uint8_t key[128]);
    static void getPwdKey(uint8_t key[128], const char* uniqueId);
    static void encryptName(const char* text, char out[32]);
    static std::string decryptName(const char in[32]);
    static void encryptPWD(const char* password, const char* uniqueId, char out[32]);
    static std::string decryptPWD(const char* uniqueId, const char in[32]);
    static bool checkUSLHeader(const std::string& path);
    static std::string getPwdCode();
    static std::string getMD5VerifyCode(const char* password, const char* uniqueId);

    static void readCopy(const std::string& path, int& count, _tagUSERLIST_USER20* list);
    static void saveCopy(const std::string& path, const _tagUSERLIST_USER20& record);
    static void deleteFromCopy(const std::string& path, const char* name);
};

class UserDataQK {
public:
    static constexpr std::size_t kHeaderSize = 128;

    // list must hold UserData::kMaxUsers entries; 0 when the file is missing or foreign.
    static int getUserListByQK(int& count, int& latestUserId, _tagUSERLIST_USER20_QK* list);

    static void getNameKey(uint8_t key[128]);
    static void getLatestNameKey(uint8_t key[128]) { getNameKey(key); }
    static void getCommonPwdKeyQK(uint8_t key[128], const char* uniqueId);
    static void encryptName(const char* text, char out[32]);
    static std::string decryptName(const char in[32]);
    static std::string decryptLatestName(const char in[32]) { return decryptName(in); }
    static std::string decryptCommonPWDQK(const char* uniqueId, const char in[32]);
    static bool checkUSLHeaderQK(const std::string& path);
    static std::string getPwdCode();
    static std::string getMD5VerifyCode(const char* password, const char* uniqueId);
};
