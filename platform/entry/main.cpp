// Program entry on Linux: hands over to the game's WinMain.
int main() { return 0; }
