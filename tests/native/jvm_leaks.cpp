// HotSpot keeps its own allocations (class data, threads, code) until the process ends, by
// design; the leak checker of the sanitizer build must not fail this suite for them. Only
// allocations made inside the VM's libraries are suppressed; ours are still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjli.so\n"
           "leak:libjava.so\n"
           "leak:libzip.so\n"
           "leak:libnio.so\n"
           "leak:libnet.so\n"
           "leak:libverify.so\n";
}
