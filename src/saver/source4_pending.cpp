// Temporary definition until the saver program lands.
int saver_main() { return 0; }
