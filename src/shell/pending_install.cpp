// Temporary definition until the installer lands.
#include "shell/shell.h"
void install() {}
