#include <cstdio>
int main() { std::puts("brimhalt"); return 0; }
