#include <cstdio>
int main() { std::puts("hall " HALL_VERSION); return 0; }
