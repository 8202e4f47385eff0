import java.util.Scanner;

public class Noten {
    public static void main(String[] args) {
        Scanner sc = new Scanner(System.in);
        int note = sc.nextInt();
        switch (note) {
            case 1:
            case 2:
                System.out.println("gut");
                break;
            case 3, 4:
                System.out.println("befriedigend");
                break;
            case 5:
                System.out.println("mangelhaft");
                break;
            default:
                System.out.println("ungenügend");
        }
    }
}
