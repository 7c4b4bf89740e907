// run32check: ends with 0 when it runs, as a 32-bit process. The x86_64
// test run starts it to learn whether this machine can run the i686 build
// at all (Wine's WoW64 mode needs a kernel that executes 32-bit code).
#include <windows.h>

int main()
{
    return sizeof(void*) == 4 ? 0 : 1;
}
