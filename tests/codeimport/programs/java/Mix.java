import java.util.Scanner;

public class Mix {
    static int ggt(int a, int b) {
        while (b != 0) {
            int r = a % b;
            a = b;
            b = r;
        }
        return a;
    }

    static void zeige(int z) {
        System.out.println("Zahl " + z);
    }

    public static void main(String[] args) {
        Scanner sc = new Scanner(System.in);
        int n = sc.nextInt();
        int[] zahlen = {12, 18, 27, 30};
        for (int z : zahlen) {
            if (z % 2 == 0 && z > n) {
                System.out.println(z + " gerade");
            } else if (z % 3 == 0 || !(z < 100)) {
                System.out.println(z + " durch 3");
            } else {
                zeige(z);
            }
        }
        int k = 0;
        while (k < zahlen.length - 1) {
            System.out.println("ggt " + k + ": " + ggt(zahlen[k], zahlen[k + 1]));
            k += 1;
        }
        for (int j = 10; j > 0; j -= 3) {
            System.out.println(j / 2 + " " + j / 2.0);
        }
        int t = 7;
        for (int s = 1; s < t; s = s * 2) {
            System.out.println(s);
        }
    }
}
