{{%AUTOESCAPE context="HTML"}}
<p>Tryck på knappen för att bekräfta att e&#8209;postadressen <span class="hel">{{EMAIL}}</span> är din. Då är du med i tävlingarna, och dina poäng syns på topplistorna.</p>
<form method="post" action="{{CONFIRMATION_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<button type="submit" id="skicka">Bekräfta min adress</button>
</form>
