/* Stand-in for launchctl in the reload benchmark: ends at once with status 0. */
int main(void) {
  return 0;
}
