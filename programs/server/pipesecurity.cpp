// BuildPipeSecurity: the security descriptor of the pipe's instances, whose
// DACL lets every authenticated user read and write but not create
// instances, and gives full access to the server's own account, the system
// and the administrators.
#include "server.h"

// Rights of every authenticated user: read and write the data, but not
// create instances (FILE_CREATE_PIPE_INSTANCE is inside FILE_GENERIC_WRITE),
// and no WRITE_DAC or WRITE_OWNER.
constexpr DWORD CLIENT_RIGHTS = (FILE_GENERIC_READ | FILE_GENERIC_WRITE) & ~FILE_CREATE_PIPE_INSTANCE;

// Adds an ACE granting dwRights to a well-known SID of the NT authority.
static bool AllowWellKnown(HWND hwnd, PACL pAcl, DWORD dwRights, BYTE nSubs, DWORD sub0, DWORD sub1)
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID pSid;
    if (!AllocateAndInitializeSid(&nt, nSubs, sub0, sub1, 0, 0, 0, 0, 0, 0, &pSid)) {
        SetupFailure(hwnd, "AllocateAndInitializeSid");
        return false;
    }
    BOOL fOk = AddAccessAllowedAce(pAcl, ACL_REVISION, dwRights, pSid);
    if (!fOk)
        SetupFailure(hwnd, "AddAccessAllowedAce");
    FreeSid(pSid);
    return fOk != FALSE;
}

// Adds an ACE granting full access to the account the server runs under.
static bool AllowOwnAccount(HWND hwnd, PACL pAcl)
{
    HANDLE hToken;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken)) {
        SetupFailure(hwnd, "OpenProcessToken");
        return false;
    }
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } info;
    DWORD cb;
    BOOL fOk = GetTokenInformation(hToken, TokenUser, &info, sizeof info, &cb);
    CloseHandle(hToken);
    if (!fOk) {
        SetupFailure(hwnd, "GetTokenInformation");
        return false;
    }
    if (!AddAccessAllowedAce(pAcl, ACL_REVISION, FILE_ALL_ACCESS, info.user.User.Sid)) {
        SetupFailure(hwnd, "AddAccessAllowedAce");
        return false;
    }
    return true;
}

bool BuildPipeSecurity(HWND hwnd, PSECURITY_DESCRIPTOR pSD, PACL pAcl)
{
    if (!InitializeSecurityDescriptor(pSD, SECURITY_DESCRIPTOR_REVISION)) {
        SetupFailure(hwnd, "InitializeSecurityDescriptor");
        return false;
    }
    if (!InitializeAcl(pAcl, ACL_BYTES, ACL_REVISION)) {
        SetupFailure(hwnd, "InitializeAcl");
        return false;
    }
    if (!AllowWellKnown(hwnd, pAcl, CLIENT_RIGHTS, 1, SECURITY_AUTHENTICATED_USER_RID, 0) ||
        !AllowOwnAccount(hwnd, pAcl) ||
        !AllowWellKnown(hwnd, pAcl, FILE_ALL_ACCESS, 1, SECURITY_LOCAL_SYSTEM_RID, 0) ||
        !AllowWellKnown(hwnd, pAcl, FILE_ALL_ACCESS, 2, SECURITY_BUILTIN_DOMAIN_RID,
                        DOMAIN_ALIAS_RID_ADMINS))
        return false;
    if (!SetSecurityDescriptorDacl(pSD, TRUE, pAcl, FALSE)) {
        SetupFailure(hwnd, "SetSecurityDescriptorDacl");
        return false;
    }
    return true;
}
