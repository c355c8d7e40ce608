// Preloaded into a process that writes the updater: the moment anything renames a file onto
// ".../AutoUpdate.exe", the writing process is killed, as a kill at the worst moment would.
// Called in the writer itself, the rename never happens; called in a child, the writer dies
// and the child goes on.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

static pid_t writer;
static int (*realRename)(const char*, const char*);

__attribute__((constructor)) static void remember(void)
{
    writer = getpid();
    realRename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
}

int rename(const char* from, const char* to)
{
    static const char updater[] = "/AutoUpdate.exe";
    const size_t length = strlen(to);
    if (length >= sizeof updater - 1 && strcmp(to + length - (sizeof updater - 1), updater) == 0)
        kill(writer, SIGKILL);
    return realRename(from, to);
}
