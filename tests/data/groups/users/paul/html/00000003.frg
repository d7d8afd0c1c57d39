<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=ISO-8859-1">
<p>La Loire <img src="page1.img/b.gif"> <img src="page1.img/c.gif"></p>