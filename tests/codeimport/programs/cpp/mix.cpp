/*
 * Combines functions, a range-based for, an if chain and counting loops, printing a message for
 * each of four numbers and the divisors of neighbours.
 */
#include <iostream>
#include <vector>
using namespace std;

int ggt(int a, int b) {
    while (b != 0) {
        int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void zeige(int z) {
    cout << "Zahl " << z << endl;
}

int main() {
    int n;
    cin >> n;
    vector<int> zahlen = {12, 18, 27, 30};
    for (int z : zahlen) {
        if (z % 2 == 0 && z > n) {
            cout << z << " gerade" << endl;
        } else if (z % 3 == 0 || !(z < 100)) {
            cout << z << " durch 3" << endl;
        } else {
            zeige(z);
        }
    }
    int k = 0;
    while (k < 3) {
        cout << "ggt " << k << ": " << ggt(zahlen[k], zahlen[k + 1]) << endl;
        k += 1;
    }
    // j takes 10, 7, 4 and 1, and integer division prints 5, 3, 2 and 0.
    for (int j = 10; j > 0; j -= 3) {
        cout << j / 2 << endl;
    }
    return 0;
}
