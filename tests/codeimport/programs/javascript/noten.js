const note = Number(prompt());
switch (note) {
    case 1:
    case 2:
        console.log("gut");
        break;
    case 3:
    case 4:
        console.log("befriedigend");
        break;
    case 5:
        console.log("mangelhaft");
        break;
    default:
        console.log("ungenügend");
}
