/* Sanitizer builds only: every test process and the programs it starts
 * keep what they dlopen until they exit. Mesa's software GL driver
 * (swrast_dri.so) is unloaded when its display closes, and the leak check
 * at exit then finds the driver's last few allocations pointed to from a
 * module that is gone: 240 bytes reported in "<unknown module>", which no
 * suppression can name. Kept loaded, its memory is reachable and anything
 * it really leaks is reported under its own name (cmake/lsan.supp). */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
