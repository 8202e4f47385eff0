/*
 * Prints the factorial of n, with a loop tested after its body.
 */
#include <iostream>
using namespace std;

int main() {
    int n;
    cin >> n;
    long long f = 1;
    int i = 1;
    do {
        f = f * i;
        i++;
    } while (i <= n);
    cout << n << "! = " << f << endl;
    return 0;
}
