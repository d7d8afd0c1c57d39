<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=ISO-8859-1">
<p>Le puy <img src="page1.img/a.gif"></p>